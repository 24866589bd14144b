#!/usr/bin/env bash
# What the bar costs at rest. Starts the application on a virtual display with a temporary home,
# drawing through OpenGL on Mesa's software rasteriser (llvmpipe, as on a machine without a GPU
# driver), reveals and hides the bar once, then reads over a window of time: the process's CPU time
# (user + system) as a share of one core, the frames the bar drew a second (from the scene graph's
# render-loop timing lines) and the wake-ups a second (context switches) of the GUI thread and of
# all the process's threads. BENCH_CPUS="6,7" runs the application on those cores only.
#
# Modes, each in a fresh start:
#   hidden    the default profiles, the bar hidden: nothing draws, nothing polls;
#   revealed  the default profiles, the pointer resting on the bar;
#   full      a bar of 22 tiles (bench/full-profiles.json), the pointer resting on it.
# A revealed bar at rest draws only when a value it shows changes. Budgets: hidden < 1 % of a core,
# revealed < 2 %, full < 10 % (the script fails when one is missed).
# usage: bench/idle-cpu.sh <path to Quorvelle> [seconds, default 60] [hidden | revealed | full | all
#                          (default)] [profiles file, instead of the mode's own]
set -euo pipefail
app=$1
seconds=${2:-60}
mode=${3:-all}
profiles=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
case "$mode" in
  all)
    # Every mode runs, also after one missed its budget; the script fails if any did.
    failed=0
    for m in hidden revealed full; do "$0" "$app" "$seconds" "$m" $profiles || failed=1; done
    exit $failed ;;
  hidden|revealed) ;;
  full) [ -n "$profiles" ] || profiles=$here/full-profiles.json ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

source "$here/lib/cpu.sh"
source "$here/lib/budget.sh"
e2e_begin
unset QT_QUICK_BACKEND
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "$profiles" ]; then
  cp "$profiles" "$XDG_DATA_HOME/Pellandrine/profiles.json"
fi
e2e_display

export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"
bench_start_app "$app"
e2e_bar_window || { echo "the bar was not made" >&2; exit 1; }
# Out once, so the measured time follows a real hide; otherwise left on the bar with the pointer
# resting on it, which keeps it shown.
bench_show_bar
[ "$mode" = hidden ] && bench_hide_bar
# Past the entrance, the first samples and their animations.
sleep 4

# The threaded render loop writes "frame rendered", the basic one "Frame rendered".
frames() { grep -ci "frame rendered" "$work/app.log" || true; }
before=$(cpu); switches_before=$(wakeups); all_before=$(thread_wakeups); frames_before=$(frames)
sleep "$seconds"
after=$(cpu); switches_after=$(wakeups); all_after=$(thread_wakeups); frames_after=$(frames)
used=$((after - before))
label=$mode
[ -n "$profiles" ] && label="$mode ($(basename "$profiles"))"
awk -v mode="$label" -v used="$used" -v ticks="$ticks" -v s="$seconds" -v sw="$((switches_after - switches_before))" \
  -v all="$(wakeups_between "$all_before" "$all_after")" -v fr="$((frames_after - frames_before))" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
  -v cpus="${BENCH_CPUS:-any}" 'BEGIN {
  printf "bar %s for %d s: %.2f s of CPU (%.3f %% of one core), %.1f frames a second, %.1f wake-ups a second of the GUI thread, %.1f of all threads [cores %s, load %s]\n",
    mode, s, used / ticks, 100 * used / ticks / s, fr / s, sw / s, all / s, cpus, load }'
case $mode in hidden) limit=1 ;; revealed) limit=2 ;; full) limit=10 ;; esac
budget_at_most "the bar $mode" "$(awk -v used="$used" -v ticks="$ticks" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * used / ticks / s }')" "$limit" " % of one core"
budget_exit
