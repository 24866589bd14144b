#!/usr/bin/env bash
# Runs a benchmark on a loaded machine of two cores: the command and a number of busy processes
# (each a loop that never sleeps) share the given cores, so the command gets what a busy machine
# leaves it. BENCH_CPUS is set to the cores for the scripts that pin the application themselves.
# The busy processes end with the command.
# usage: bench/under-load.sh <cores, e.g. 2,3> <busy processes, e.g. 4> <command> [arguments ...]
#   bench/under-load.sh 2,3 4 bench/startup.sh build/release/bin/Quorvelle
#   bench/under-load.sh 2,3 4 build/release/bench/bench_shelf_open 7 5000
set -euo pipefail
cores=$1
busy=$2
shift 2
busy_pids=()
trap 'for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
for _ in $(seq "$busy"); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy_pids+=($!)
done
echo "under load: $busy busy processes on cores $cores; machine load $(cut -d' ' -f1-3 /proc/loadavg)"
BENCH_CPUS=$cores taskset -c "$cores" "$@"
