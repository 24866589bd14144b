#!/usr/bin/env bash
# usage: startup.sh <path to Quorvelle>
set -euo pipefail
app=$1
# Windows of ours that must be mapped once the application is up, by WM_NAME pattern.
expected_windows=()

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display

e2e_start_app "$app" || { cat "$work/app.log"; fail "no instance socket"; }
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "application exited at start"; }

for name in "${expected_windows[@]}"; do
  found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --pid "$app_pid" --name "$name" 2>/dev/null || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "window \"$name\" did not appear"
done
echo "windows of the application: $(xdotool search --pid "$app_pid" 2>/dev/null | wc -l)"

# A second start hands over and leaves; the first keeps running.
timeout 20 "$app" "pellandrine://clipboard" >"$work/second.log" 2>&1 || { cat "$work/second.log"; fail "second start did not exit 0"; }
sleep 0.3
kill -0 "$app_pid" 2>/dev/null || fail "first instance ended after the hand-over"

e2e_stop_app
status=$app_status
[ "$status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "exit status $status after SIGTERM"; }
[ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && fail "socket left behind"
echo "PASS"
