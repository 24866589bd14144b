#!/usr/bin/env bash
# usage: quit_children.sh <path to Quorvelle>
# Twenty ends of the application while the simulators tile asks an adb whose emulators' consoles
# never answer (each console a shell with a child of its own, in the command's group): by SIGTERM,
# SIGINT and SIGHUP, each of which quits and saves (status 0), and by SIGKILL, which quits nothing.
# After every end, each process the consoles started is counted: none may be left.
set -euo pipefail
app=$1
here=$(dirname "$0")

source "$here/lib.sh"
source "$here/../../bench/lib/holds.sh"
e2e_begin

# The SDK's adb: three emulators, whose consoles hang with a child of their own.
e2e_hung_adb

e2e_profile Quits c simulators weekNumber
e2e_display
xdotool mousemove 960 400

# The processes the consoles started that still run (a zombie its new parent has yet to collect is
# gone).
left() {
  local pid count=0
  for pid in $(cat "$work/adb-pids" 2>/dev/null); do
    if [ -e "/proc/$pid" ] && ! grep -q ') Z ' "/proc/$pid/stat" 2>/dev/null; then count=$((count + 1)); fi
  done
  echo "$count"
}
none_left() { [ "$(left)" = 0 ]; }
asked_past() { [ "$(grep -c . "$work/adb-pids" 2>/dev/null || echo 0)" -gt "$1" ]; }

signals=(TERM INT HUP KILL)
total_left=0
for round in $(seq 1 20); do
  signal=${signals[$(((round - 1) % ${#signals[@]}))]}
  before=$(grep -c . "$work/adb-pids" 2>/dev/null || echo 0)
  e2e_start_app "$app" || fail "round $round: no instance socket"
  e2e_bar_window || fail "round $round: no bar window"
  e2e_reveal_bar || fail "round $round: the bar did not come out"
  # A console is being asked: its shell and its child run, and never answer.
  e2e_until 60 asked_past "$before" || fail "round $round: no console was asked"
  from=$(now_ms)
  kill -"$signal" "$app_pid"
  quit_ms="-"
  if [ "$signal" != KILL ]; then
    # The orderly end is done once the instance socket is gone (it goes last, after every save);
    # the sanitizers' own work at exit comes after it, and is not counted.
    while [ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && [ $(($(now_ms) - from)) -lt 30000 ]; do sleep 0.05; done
    quit_ms=$(($(now_ms) - from))
    [ "$quit_ms" -le 2000 ] || fail "round $round: SIG$signal took $quit_ms ms to end the application"
  fi
  ended=0
  for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
  [ "$ended" = 1 ] || fail "round $round: SIG$signal did not end the application within 30 s"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  if [ "$signal" = KILL ]; then
    [ "$status" = 137 ] || fail "round $round: SIGKILL gave status $status"
  else
    [ "$status" = 0 ] || fail "round $round: SIG$signal ended the application with $status, not by quitting: $(tail -n3 "$work/app.log")"
  fi
  # What a child's own end takes: its group is ended as the application goes, or at once after.
  e2e_until 5 none_left || true
  now_left=$(left)
  echo "round $round (SIG$signal): ended in $quit_ms ms, $now_left of the consoles' processes left"
  total_left=$((total_left + now_left))
  # The next round is judged on its own.
  for pid in $(cat "$work/adb-pids"); do kill -9 "$pid" 2>/dev/null || true; done
done
echo "processes left after 20 ends: $total_left"
[ "$total_left" = 0 ] || fail "$total_left of the consoles' processes outlived the application"
echo PASS
