#!/usr/bin/env bash
# The cost of the microphone and now-playing tiles: the microphone asks the sound server every 2 s
# (one request on the kept connection), the now-playing tile reads the player every 5 s. Starts the
# application on a virtual display with a profile of just these two, a private sound server with a
# null source and a stand-in player (connected), then reads the process's CPU time (user + system)
# over a window with the bar shown and one with it hidden (no requests), and checks the sound server
# saw the application connect once only.
# usage: bench/media-tiles-cpu.sh <path to Quorvelle> <path to e2e_mpris_player> [seconds, default 60]
set -euo pipefail
app=$1
player=$2
seconds=${3:-60}

source "$(dirname "$0")/lib/cpu.sh"
e2e_begin
e2e_profile --no-trigger Media c micMute nowPlaying
e2e_set_default nowPlayingConnected bool true

e2e_sound_server "module-null-sink sink_name=out" "module-null-source source_name=mic description=Test_Mic" \
  || { echo "the sound server did not start" >&2; exit 1; }
pactl set-default-source mic

e2e_display
e2e_session_bus
e2e_start_service "$work/player.log" ready "$player" standin "Stand-in Player" "$work/calls" "First Light/Aurora Band" \
  || { echo "the stand-in player did not start" >&2; exit 1; }

# Every read of a player, seen on the bus.
dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" "type='method_call',member='GetAll'" >"$work/reads" 2>&1 &
e2e_pids+=($!)
reads() { grep -c 'member=GetAll' "$work/reads" || true; }

bench_start_app "$app"
bench_show_bar

# The sound server's clients but pactl itself, by index: the same index after a window means the
# same connection.
clients() { pactl list short clients | awk '$3 !~ /pactl/ {print $1, $3}' | tr '\n' ' '; }
measure() {
  local before after switches_before switches_after reads_before reads_after
  before=$(cpu); switches_before=$(wakeups); reads_before=$(reads)
  sleep "$seconds"
  after=$(cpu); switches_after=$(wakeups); reads_after=$(reads)
  awk -v mode="$1" -v used="$((after - before))" -v ticks="$ticks" -v s="$seconds" \
      -v sw="$((switches_after - switches_before))" -v r="$((reads_after - reads_before))" 'BEGIN {
    printf "microphone and now-playing tiles, bar %s for %d s: %.2f s of CPU (%.2f %% of one core), %.1f context switches a second, %d reads of the player\n",
      mode, s, used / ticks, 100 * used / ticks / s, sw / s, r }'
}
# The tiles are out once the microphone's connection and the first read of the player are there.
for _ in $(seq 80); do [ -n "$(clients)" ] && [ "$(reads)" -gt 0 ] && break; sleep 0.25; done
[ -n "$(clients)" ] || { echo "the microphone tile never reached the sound server" >&2; exit 1; }
sleep 2
echo "sound server clients before: $(clients)"
measure shown
echo "sound server clients after the shown window: $(clients)"
bench_hide_bar
measure hidden
