#!/usr/bin/env bash
# The cost of the six developer tiles (git status of a small repository, ports, Docker, Homebrew,
# simulators, Unix time) while the bar is shown, and what runs while it is hidden. Starts the
# application on a virtual display with a profile of just these six, reads the process's CPU time
# (user + system) over a window with the bar shown (the pointer on it) and over one with it hidden,
# and counts in each window the programs the probes start and their reads of the socket tables
# (strace): hidden, there must be none.
# usage: bench/tool-tiles-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
bench_begin
repo=$work/repo
mkdir -p "$repo"
git -C "$repo" init -q -b main
echo "changed" >"$repo/notes.txt"
e2e_profile Dev e gitStatus ports docker homebrew simulators unixTime
e2e_set_default gitStatusFolder string "\"$repo\""

bench_start_app "$app"

measure() {
  local label=$1 before after traced
  traced=$work/trace-$label
  strace -f -qq -e trace=execve,openat -o "$traced" $(ls /proc/"$app_pid"/task | sed 's/^/-p /') 2>/dev/null &
  local tracer=$!
  e2e_pids+=("$tracer")
  sleep 1
  before=$(cpu)
  sleep "$seconds"
  after=$(cpu)
  kill "$tracer" 2>/dev/null || true
  wait "$tracer" 2>/dev/null || true
  local runs reads
  runs=$(grep -c 'execve(' "$traced" || true)
  reads=$(grep -c '/proc/net/tcp' "$traced" || true)
  awk -v l="$label" -v used="$((after - before))" -v ticks="$ticks" -v s="$seconds" -v runs="$runs" -v reads="$reads" 'BEGIN {
    printf "bar %s for %d s: %.2f s of CPU (%.3f %% of one core), %d programs started, %d socket-table reads\n",
      l, s, used / ticks, 100 * used / ticks / s, runs, reads }'
}

bench_show_bar
measure shown
bench_hide_bar
measure hidden
e2e_stop_app
