#!/usr/bin/env bash
# The cost of the wellbeing and timer tiles at their busiest: starts the application on a virtual
# display with the quick timer, stand-up, eye-break and breathing tiles, starts a 15-minute timer,
# an eye break and a breathing exercise from the tiles (1 s, 0.5 s and 1 s timelines), then reads the
# process's CPU time (user + system) over a window with the bar shown (the pointer on it) and over
# one with it hidden, when every timeline stands still.
# usage: bench/timer-tiles-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
bench_begin
e2e_profile Travel d timer standUp eyeBreak breathing

bench_start_app "$app"
bench_show_bar
left=$((bx + 48 + 8)); middle=$((by + 96 + 8 + 28))
# The 15-minute preset, the eye-break tile, the breathing tile; then the pointer rests on the
# stand-up tile's text.
xdotool mousemove $((left + 12 + 111 + 16)) $((middle + 8)) click 1; sleep 0.5
xdotool mousemove $((left + 164 + 8 + 140 + 8 + 75)) "$middle" click 1; sleep 0.5
xdotool mousemove $((left + 164 + 8 + 140 + 8 + 150 + 8 + 80)) "$middle" click 1; sleep 0.5
xdotool mousemove $((left + 164 + 8 + 30)) "$middle"
sleep 1

measure() { bench_measure "timer, stand-up, eye-break and breathing tiles, bar $1" "$seconds"; }
measure shown
bench_hide_bar
measure hidden
