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

source "$(dirname "$0")/lib/cpu.sh"
bench_begin
e2e_profile Travel c water stopwatch

bench_start_app "$app"
bench_show_bar
# The stopwatch's button: 26 wide, at 82 in its tile, which follows the water tile (140) and a gap of 8.
xdotool mousemove $((bx + 48 + 8 + 140 + 8 + 95)) $((by + 96 + 8 + 28)) click 1
sleep 1

measure() { bench_measure "water and running stopwatch, bar $1" "$seconds"; }
measure shown
bench_hide_bar
measure hidden
