#!/usr/bin/env bash
# The cost of the volume tile: it asks the sound server for the default output every 2 s (one
# request on the kept connection) while it is shown, and nothing while the bar is hidden. Starts
# the application on a virtual display with a profile of just this tile and a private sound server
# with a null output, then reads the process's CPU time (user + system) over a window with the bar
# shown and one with it hidden, and the sound server's clients (the same index: the same connection).
# usage: bench/volume-tile-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
e2e_begin
e2e_profile --no-trigger Volume c volume

e2e_sound_server "module-null-sink sink_name=out" || { echo "the sound server did not start" >&2; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-system-bus
pactl set-default-sink out

e2e_display
e2e_session_bus
bench_start_app "$app"
bench_show_bar

clients() { pactl list short clients | awk '$3 !~ /pactl/ {print $1, $3}' | tr '\n' ' '; }
measure() {
  local before after
  before=$(cpu)
  sleep "$seconds"
  after=$(cpu)
  awk -v mode="$1" -v used="$((after - before))" -v ticks="$ticks" -v s="$seconds" 'BEGIN {
    printf "volume tile, bar %s for %d s: %.2f s of CPU (%.2f %% of one core)\n", mode, s, used / ticks, 100 * used / ticks / s }'
}
for _ in $(seq 80); do [ -n "$(clients)" ] && break; sleep 0.25; done
[ -n "$(clients)" ] || { echo "the volume tile never reached the sound server" >&2; exit 1; }
sleep 2
echo "sound server clients before: $(clients)"
measure shown
echo "sound server clients after the shown window: $(clients)"
bench_hide_bar
measure hidden
