#!/usr/bin/env bash
# usage: hostile.sh <path to Quorvelle> <path to hostile_clipboard_owner>
# Programs on the desktop that hold up whoever reads the clipboard must not freeze the application:
# with each hostile owner holding the clipboard (silent, answering only TARGETS, stalling an
# incremental transfer, and one that takes the clipboard again every 300 ms), the bar's hot key
# (Ctrl+Alt+Super+D) maps the bar within a second, and once the owner is gone a normal copy is
# recorded. Prints each measured time ("hot key to bar: <mode> <ms> ms").
set -euo pipefail
app=$1
owner=$2

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
e2e_begin
e2e_display
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}
captured() { [ -f "$library" ] && grep -qF "\"text\": \"$1\"" "$library"; }
wait_captured() {
  for _ in $(seq 50); do captured "$1" && return 0; sleep 0.1; done
  fail "\"$1\" was not recorded"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_start_app "$app" || fail "no instance socket"
bar=""
for _ in $(seq 100); do
  bar=$(xdotool search --all --pid "$app_pid" --name '^Quorvelle Bar$' 2>/dev/null | head -n1 || true)
  [ -n "$bar" ] && break
  sleep 0.1
done
[ -n "$bar" ] || fail "no bar window"
sleep 1
mapped() { xwininfo -id "$bar" 2>/dev/null | grep -q "Map State: IsViewable"; }
# Presses the bar's hot key and prints the milliseconds until the bar is mapped (or unmapped, with
# "0"); prints "never" after 10 s.
toggle_bar() {
  local want=${1:-1} start
  start=$(now_ms)
  xdotool key --clearmodifiers ctrl+alt+super+d
  for _ in $(seq 2000); do
    if mapped; then [ "$want" = 1 ] && { echo $(($(now_ms) - start)); return; }
    else [ "$want" = 0 ] && { echo $(($(now_ms) - start)); return; }; fi
    [ $(($(now_ms) - start)) -gt 10000 ] && break
    sleep 0.005
  done
  echo never
}
mapped && fail "the bar is out before the hot key"

run=0
for mode in silent targets incr "silent --retake 300"; do
  run=$((run + 1))
  # shellcheck disable=SC2086
  "$owner" $mode >"$work/owner-$run.log" 2>&1 &
  owner_pid=$!
  e2e_pids+=("$owner_pid")
  for _ in $(seq 50); do grep -q owner "$work/owner-$run.log" 2>/dev/null && break; sleep 0.1; done
  grep -q owner "$work/owner-$run.log" || fail "the $mode owner did not start"
  # The watcher has seen the copy and is reading it (or waiting on the owner) when the key comes.
  sleep 0.7
  shown=$(toggle_bar 1)
  echo "hot key to bar: $mode $shown ms"
  [ "$shown" != never ] && [ "$shown" -lt 1000 ] || fail "with a $mode owner the bar took $shown ms"
  hidden=$(toggle_bar 0)
  [ "$hidden" != never ] || fail "with a $mode owner the bar did not hide"
  kill "$owner_pid" 2>/dev/null || true
  wait "$owner_pid" 2>/dev/null || true
  kill -0 "$app_pid" 2>/dev/null || fail "the application ended"
  printf 'after owner %s' "$run" >"$work/after-$run"
  copy -i "$work/after-$run"
  wait_captured "after owner $run"
done

grep -q 'did not answer' "$work/app.log" || fail "no skipped copy was logged"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
