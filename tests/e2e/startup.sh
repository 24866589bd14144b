#!/usr/bin/env bash
# usage: startup.sh <path to Quorvelle>
set -euo pipefail
app=$1
# Windows of ours that must be mapped once the application is up, by WM_NAME pattern.
expected_windows=()

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")

"$app" >"$work/app.log" 2>&1 &
app_pid=$!

# Up: the single-instance socket exists once the event loop is about to run.
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] || { cat "$work/app.log"; fail "no instance socket"; }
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

kill -TERM "$app_pid"
status=0
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "did not end within 10 s of SIGTERM"
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "exit status $status after SIGTERM"; }
[ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && fail "socket left behind"
echo "PASS"
