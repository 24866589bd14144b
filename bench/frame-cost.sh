#!/usr/bin/env bash
# What a frame of the revealed bar costs while it draws: starts the application on a virtual display
# through Mesa's software rasteriser (llvmpipe, as on a machine without a GPU driver), reveals a bar
# of 22 tiles (bench/full-profiles.json) and sweeps the pointer along it for a while, so the tiles
# under it and Buddy's eyes ask for frames. Prints the frames a second, the process's CPU time per
# frame and the median and 90th percentile of the scene graph's own timing of a frame (whole, render,
# swap; whole milliseconds, from its render-loop lines). Run it on two builds to compare them, e.g.
# one whose windows are multisampled and one whose are not.
# BENCH_CPUS="6,7" runs the application on those cores only.
# usage: bench/frame-cost.sh <path to Quorvelle> [seconds, default 20] [profiles file]
set -euo pipefail
app=$1
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
profiles=${3:-$here/full-profiles.json}

source "$here/lib/cpu.sh"
e2e_begin
unset QT_QUICK_BACKEND
export LIBGL_ALWAYS_SOFTWARE=1
cp "$profiles" "$XDG_DATA_HOME/Pellandrine/profiles.json"
e2e_display
export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true;qt.scenegraph.general=true"
bench_start_app "$app"
e2e_bar_window || { echo "the bar was not made" >&2; exit 1; }
bench_show_bar
sleep 4
grep -m3 -iE "GL_RENDERER|samples|format" "$work/app.log" | sed 's/^/  /' || true

# One pointer sweep to and fro along the bar's middle, 4 px a step, a step every 10 ms; repeated
# until the window is over.
# The bar's window may reach past the screen's sides (its shadow, a long bar): the sweep stays on it.
sweep=()
y=$((by + bh / 2))
left=$((bx + 4 > 2 ? bx + 4 : 2))
right=$((bx + bw - 4 < 1917 ? bx + bw - 4 : 1917))
for ((x = left; x < right; x += 4)); do sweep+=(mousemove "$x" "$y" sleep 0.01); done
for ((x = right; x > left; x -= 4)); do sweep+=(mousemove "$x" "$y" sleep 0.01); done

lines_before=$(wc -l <"$work/app.log")
before=$(cpu)
end=$((SECONDS + seconds))
start=$SECONDS
while [ "$SECONDS" -lt "$end" ]; do xdotool "${sweep[@]}"; done
span=$((SECONDS - start))
after=$(cpu)
tail -n +"$((lines_before + 1))" "$work/app.log" | grep -i "frame rendered" >"$work/frames" || true
awk -v used="$((after - before))" -v ticks="$ticks" -v s="$span" -v cpus="${BENCH_CPUS:-any}" \
  -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
  function pick(pattern,    m) { if (!match($0, pattern)) return -1; m = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", m); return m + 0 }
  { n++; whole[n] = pick("rendered in [0-9]+ms"); render[n] = pick("render=[0-9]+"); swap[n] = pick("swap=[0-9]+") }
  function sort(a, k,    i, j, t) { for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t } }
  function q(a, k, p) { return k ? a[int((k - 1) * p) + 1] : 0 }
  END {
    sort(whole, n); sort(render, n); sort(swap, n)
    printf "sweeping for %d s: %.1f frames a second, %.1f %% of one core, %.1f ms of CPU a frame; a frame (median/90th, ms): whole %d/%d, render %d/%d, swap %d/%d [cores %s, load %s]\n",
      s, n / s, 100 * used / ticks / s, n ? 1000 * used / ticks / n : 0,
      q(whole, n, 0.5), q(whole, n, 0.9), q(render, n, 0.5), q(render, n, 0.9), q(swap, n, 0.5), q(swap, n, 0.9), cpus, load
  }' "$work/frames"
