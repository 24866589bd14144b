#!/usr/bin/env bash
# The start-up: from the process's start to the bar's first frame, with the bar set to be always
# shown so it is drawn as soon as it is made, on a virtual display through Mesa's software
# rasteriser. Starts the application several times, each with a new temporary home (the default
# profiles), and prints for each step of the start-up (the "quorvelle.startup" lines) the median
# time after the process started at which it was reached, then the median and the worst time to
# the bar's first frame, with the CPU time the process had used by then (all threads: on a busy
# machine the wall time mostly says what the other processes left). Budget: the median under 1 s
# (the script fails when it is missed). BENCH_CPUS="6,7" runs the application on those cores only.
# The control, an empty Qt Quick window (bench_startup_control, beside the build's benchmarks, or
# STARTUP_CONTROL), is started the same way after each run of the application, and its first frame
# is printed beside the bar's with the ratio of the two: what the start-up costs beyond what any Qt
# Quick program pays on this machine under its present load.
# usage: bench/startup.sh <path to Quorvelle> [runs, default 7]
set -euo pipefail
app=$1
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/budget.sh"
control=${STARTUP_CONTROL:-$(dirname "$app")/../bench/bench_startup_control}
[ -x "$control" ] || { echo "no control at $control (build the release preset, or set STARTUP_CONTROL)" >&2; exit 1; }
results=$(mktemp)
trap 'rm -f "$results"' EXIT

for run in $(seq "$runs"); do
  (
    source "$here/../tests/e2e/lib.sh"
    e2e_begin
    unset QT_QUICK_BACKEND
    export LIBGL_ALWAYS_SOFTWARE=1
    e2e_set_default barAlwaysVisible bool true
    e2e_display
    xdotool mousemove 960 500
    export QT_LOGGING_RULES="quorvelle.startup=true"
    export QT_MESSAGE_PATTERN="%{message}"
    pin=()
    [ -n "${BENCH_CPUS:-}" ] && pin=(taskset -c "$BENCH_CPUS")
    "${pin[@]}" "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    e2e_until 60 grep -q "bar's first frame" "$work/app.log" || { echo "run $run: no first frame" >&2; exit 1; }
    # "  412.3 ms step name (cpu 301.2 ms)" -> "run<TAB>step<TAB>ms<TAB>cpu ms"
    sed -n 's/^ *\([0-9.]*\) ms \(.*\) (cpu \([0-9.]*\) ms)$/\2\t\1\t\3/p' "$work/app.log" | sed "s/^/$run\t/" >>"$results"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    # The control, on the same display and cores, right after.
    "${pin[@]}" timeout 60 "$control" >"$work/control.log" 2>&1 || { echo "run $run: the control drew no frame" >&2; exit 1; }
    sed -n 's/^ *\([0-9.]*\) ms \(.*\) (cpu \([0-9.]*\) ms)$/\2\t\1\t\3/p' "$work/control.log" | sed "s/^/$run\t/" >>"$results"
  )
done

awk -F'\t' '
  { key = $2; if (!(key in seen)) { seen[key] = 1; order[++steps] = key }
    values[key] = values[key] " " $3; cpu[key] = cpu[key] " " $4 }
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function worst(list,    n, a, i, w) { n = split(list, a, " "); w = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 > w + 0) w = a[i]; return w }
  END {
    printf "%8s    %8s    %8s  %s\n", "median", "worst", "CPU", "step (time since the process started; median CPU used by then)"
    for (i = 1; i <= steps; i++) printf "%8.1f ms %8.1f ms %8.1f ms  %s\n", median(values[order[i]]), worst(values[order[i]]), median(cpu[order[i]]), order[i]
    k = "bar'"'"'s first frame"
    c = "control'"'"'s first frame"
    printf "start-up to the bar'"'"'s first frame over %d runs: median %.0f ms, worst %.0f ms; CPU used by then: median %.0f ms\n",
      split(values[k], tmp, " "), median(values[k]), worst(values[k]), median(cpu[k])
    printf "the control (an empty Qt Quick window) to its first frame: median %.0f ms, CPU %.0f ms; the bar %.2fx of its time, %.2fx of its CPU\n",
      median(values[c]), median(cpu[c]), median(values[k]) / median(values[c]), median(cpu[k]) / median(cpu[c])
  }' "$results"
budget_at_most "start-up to the bar's first frame, the median" \
  "$(awk -F'\t' -v k="bar's first frame" '$2 == k {print $3}' "$results" | sort -g | awk '{a[NR] = $1} END {printf "%.0f", NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')" 1000 " ms"
budget_exit
