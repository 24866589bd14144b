#!/usr/bin/env bash
# The cost of the two animated timer tiles: the water tile (its wave flows and its level drains) and
# a running stopwatch (ten redraws a second). Starts the application on a virtual display with a
# profile of just these two, starts the stopwatch from its tile, then reads the process's CPU time
# (user + system) over a window with the bar shown (the pointer on it) and over one with it hidden:
# hidden, both stand still, and the stopwatch runs on in its model only.
# usage: bench/focus-tiles-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_begin
e2e_display
e2e_profile Travel c water stopwatch

xdotool mousemove 960 500
e2e_start_app "$app" || { echo "the application did not start" >&2; exit 1; }
sleep 2
xdotool mousemove 960 1079; sleep 1.5
xdotool mousemove 960 1040; sleep 1.5
bar=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Bar$' | head -n1)
read -r bx by < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
# The stopwatch's button: 26 wide, at 82 in its tile, which follows the water tile (140) and a gap of 8.
xdotool mousemove $((bx + 48 + 8 + 140 + 8 + 95)) $((by + 96 + 8 + 28)) click 1
sleep 1

source "$(dirname "$0")/lib/cpu.sh"
measure() { bench_measure "water and running stopwatch, bar $1" "$seconds"; }
measure shown
xdotool mousemove 960 500; sleep 2
measure hidden
