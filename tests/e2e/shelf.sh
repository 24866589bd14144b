#!/usr/bin/env bash
# usage: shelf.sh <path to Quorvelle> <path to screen grab> <screenshot folder>
# Copies two texts with xclip on a virtual display, opens the clipboard shelf with its hot key
# (Alt+Super+V), picks the second clip listed with Ctrl+2 and checks that it is on the clipboard.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
e2e_begin
e2e_display
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
clips() { if [ -f "$library" ]; then grep -c '"kind": ' "$library" || true; else echo 0; fi; }
wait_clips() {
  for _ in $(seq 50); do [ "$(clips)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "expected $1 clips, the library holds $(clips)"
}
copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}

e2e_start_app "$app" || fail "no instance socket"
sleep 1.5
printf 'the older clip' >"$work/older"
copy -i "$work/older"
wait_clips 1
printf 'the newest clip' >"$work/newest"
copy -i "$work/newest"
wait_clips 2

xdotool key --clearmodifiers alt+super+v
found=""
for _ in $(seq 50); do
  found=$(xdotool search --name '^Quorvelle Clipboard$' 2>/dev/null | head -1 || true)
  [ -n "$found" ] && xdotool getwindowgeometry "$found" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "$found" ] || fail "the shelf did not open"
sleep 1
"$grab" "$shots/e2e-shelf-open.png" >/dev/null 2>&1 || true

# The newest clip is listed first: Ctrl+2 picks the older one.
xdotool key --clearmodifiers ctrl+2
picked=""
for _ in $(seq 50); do
  picked=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$picked" = 'the older clip' ] && break
  sleep 0.1
done
[ "$picked" = 'the older clip' ] || fail "the clipboard holds '$picked'"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
