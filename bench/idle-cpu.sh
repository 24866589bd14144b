#!/usr/bin/env bash
# The idle budget: with the bar hidden, the process uses under 1 % of one core and does no work at
# 30 Hz. Starts the application on a virtual display with a temporary home (the default profiles),
# reveals and hides the bar once, then reads the process's CPU time (user + system) over a window.
# With "revealed", the pointer stays on the bar instead, so its live tiles (clock, date, gauges,
# disk, battery) keep redrawing through the window: the cost of the bar while it is looked at.
# With a profiles file, the application starts with those profiles instead of the default ones
# (bench/live-profiles.json: the five load tiles, whose samplers read only while the bar is out).
# Frames are counted from the scene graph's render-loop timing lines: a bar at rest renders only
# when something visible changes.
# usage: bench/idle-cpu.sh <path to Quorvelle> [seconds, default 60] [hidden (default) | revealed]
#                          [profiles file]
set -euo pipefail
app=$1
seconds=${2:-60}
mode=${3:-hidden}
profiles=${4:-}
case "$mode" in hidden|revealed) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac

source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_begin
if [ -n "$profiles" ]; then
  cp "$profiles" "$XDG_DATA_HOME/Pellandrine/profiles.json"
fi
e2e_display

xdotool mousemove 960 500
export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"
e2e_start_app "$app" || { echo "the application did not start" >&2; exit 1; }
sleep 2
# Once out and back, so the measured time follows a real hide.
xdotool mousemove 960 1079; sleep 1.5
if [ "$mode" = revealed ]; then
  # On the bar: it stays shown as long as the pointer is there.
  xdotool mousemove 960 1040; sleep 2
else
  xdotool mousemove 960 500; sleep 2
fi

source "$(dirname "$0")/lib/cpu.sh"
frames() { grep -c "Frame rendered" "$work/app.log" || true; }
before=$(cpu); switches_before=$(wakeups); frames_before=$(frames)
sleep "$seconds"
after=$(cpu); switches_after=$(wakeups); frames_after=$(frames)
used=$((after - before))
awk -v mode="$mode" -v used="$used" -v ticks="$ticks" -v s="$seconds" -v sw="$((switches_after - switches_before))" \
  -v fr="$((frames_after - frames_before))" 'BEGIN {
  printf "bar %s for %d s: %.2f s of CPU (%.3f %% of one core), %d context switches (%.1f per second), %d frames (%.1f per second)\n",
    mode, s, used / ticks, 100 * used / ticks / s, sw, sw / s, fr, fr / s }'
