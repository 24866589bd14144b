#!/usr/bin/env bash
# The cost of the two clock tiles that redraw every second, the flip clock and the binary clock.
# Starts the application on a virtual display with a profile of just these two, then reads the
# process's CPU time (user + system) over a window with the bar shown (the pointer on it) and over
# one with it hidden: hidden, their timelines stand still.
# usage: bench/time-tiles-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
bench_begin
e2e_profile Travel c flipClock binaryClock

bench_start_app "$app"
bench_show_bar

measure() { bench_measure "flip and binary clocks, bar $1" "$seconds"; }
measure shown
bench_hide_bar
measure hidden
