#!/usr/bin/env bash
# The cost of Buddy in the bar. Starts the application on a virtual display with a profile of just
# Buddy, shows the bar, then reads the process's CPU time (user + system) over three windows:
#   calm    the bar shown, the pointer resting on its edge: Buddy at 12 frames a second;
#   lively  the bar shown, the pointer moving to and fro beside Buddy: 30 frames a second;
#   hidden  the pointer away and the bar hidden: Buddy paused, its look timer stopped.
# usage: bench/buddy-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
bench_begin
e2e_profile Travel b buddy

bench_start_app "$app"
e2e_bar_window || { echo "the bar was not made" >&2; exit 1; }
# On the edge below the tile: the bar stays out; after the first lively seconds Buddy is calm.
xdotool mousemove 960 1079
sleep 8

measure() { bench_measure "Buddy $1" "$seconds" "${@:2}"; }
# Every quarter second the pointer moves 40 points along the edge: a look change inside the box
# around Buddy, which keeps it lively.
to_and_fro() {
  local end=$((SECONDS + seconds)) x=940
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool mousemove "$x" 1079
    x=$((x == 940 ? 980 : 940))
    sleep 0.25
  done
}

measure calm sleep "$seconds"
measure lively to_and_fro
bench_hide_bar
measure hidden sleep "$seconds"
