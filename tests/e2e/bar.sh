#!/usr/bin/env bash
# usage: bar.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application on a virtual display with a profile of its own and checks the bar from the
# outside: hidden at start, revealed when the pointer reaches the bottom edge, at its place, held
# while the pointer stays near it, hidden after the pointer has left, with screenshots of both.
set -euo pipefail
app=$1
grab=$2
shots=$3

work=$(mktemp -d)
xvfb_pid=""
compositor_pid=""
app_pid=""
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$compositor_pid" ] && kill "$compositor_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME/Pellandrine" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software

# One profile: an application entry (dropped when the profiles are read), two widget kinds and an
# entry that names no kind. No kind has a tile of its own yet, so the bar draws its background only:
# 8 points of padding around an empty row, 16 x 16, in a panel of 112 x 128.
cat >"$XDG_DATA_HOME/Pellandrine/profiles.json" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Desk", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "bundleID": "org.gnome.Nautilus"},
  {"id": "a0000000-0000-4000-8000-000000000002", "widget": "clock"},
  {"id": "a0000000-0000-4000-8000-000000000003", "widget": "weather"},
  {"id": "a0000000-0000-4000-8000-000000000004", "widget": "sundial"}]}]
JSON

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
# With a compositor the bar's transparent margins look as on a desktop; without one they are black.
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor_pid=$!
fi

xdotool mousemove 960 500
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] || fail "no instance socket"

bar=""
for _ in $(seq 100); do
  bar=$(xdotool search --pid "$app_pid" --name '^Quorvelle Bar$' 2>/dev/null | head -n1 || true)
  [ -n "$bar" ] && break
  sleep 0.1
done
[ -n "$bar" ] || fail "no bar window"

mapped() { xwininfo -id "$bar" | grep -q "Map State: IsViewable"; }
geometry() {
  xwininfo -id "$bar" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
# Waits up to `tenths` tenths of a second for the bar to be mapped (1) or not (0).
await_mapped() {
  local want=$1 tenths=$2
  for _ in $(seq "$tenths"); do
    if mapped; then [ "$want" = 1 ] && return 0; else [ "$want" = 0 ] && return 0; fi
    sleep 0.1
  done
  return 1
}

sleep 1
mapped && fail "the bar is on screen before the pointer reached the edge"
# Centred, its bottom 8 points above the screen's bottom (the panel's bottom margin is 16).
[ "$(geometry)" = "904 960 112 128" ] || fail "bar geometry $(geometry)"
# Nothing reaches into the window from the outside: no title bar, no taskbar entry, every desktop.
xprop -id "$bar" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_UTILITY" || fail "bar window type"

# The bottom edge reveals it.
xdotool mousemove 600 1079
await_mapped 1 20 || fail "the bar did not show when the pointer reached the bottom edge"
[ "$(geometry)" = "904 960 112 128" ] || fail "revealed bar geometry $(geometry)"
states=$(xprop -id "$bar" _NET_WM_STATE)
for state in _NET_WM_STATE_STICKY _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE; do
  echo "$states" | grep -q "$state" || fail "bar lacks $state: $states"
done
# The pointer moves on to the bar, then 10 points above it: within the hot zone it stays.
xdotool mousemove 960 1064
sleep 0.6
xdotool mousemove 960 1046
sleep 1.2
mapped || fail "the bar hid while the pointer was near it"
sleep 0.4
mkdir -p "$shots"
"$grab" "$shots/bar-e2e-revealed.png" 760 860 400 220 || fail "screenshot of the revealed bar"

# Away: it stays for half a second, then goes (plus its exit of 0.36 s).
xdotool mousemove 960 500
sleep 0.3
mapped || fail "the bar hid at once instead of half a second after the pointer left"
await_mapped 0 20 || fail "the bar did not hide after the pointer left"
"$grab" "$shots/bar-e2e-hidden.png" 760 860 400 220 || fail "screenshot of the hidden bar"

# And back again: each arrival at the edge reveals it.
xdotool mousemove 1500 1079
await_mapped 1 20 || fail "the bar did not show the second time"
xdotool mousemove 1500 300
await_mapped 0 20 || fail "the bar did not hide the second time"

kill -TERM "$app_pid"
status=0
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
echo "PASS (screenshots: $shots/bar-e2e-revealed.png, $shots/bar-e2e-hidden.png)"
