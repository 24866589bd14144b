#!/usr/bin/env bash
# usage: bar.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application on a virtual display with a profile of its own and checks the bar from the
# outside: hidden at start, revealed when the pointer reaches the bottom edge, at its place, held
# while the pointer stays near it, hidden after the pointer has left, with screenshots of both.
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

# One profile: an application entry (dropped when the profiles are read), two widget kinds and an
# entry that names no kind. Of these only the weather has a tile yet, so the bar is that tile,
# 128 x 56, in 8 points of padding: a panel of 240 x 184.
cat >"$XDG_DATA_HOME/Pellandrine/profiles.json" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Desk", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "bundleID": "org.gnome.Nautilus"},
  {"id": "a0000000-0000-4000-8000-000000000002", "widget": "clock"},
  {"id": "a0000000-0000-4000-8000-000000000003", "widget": "weather"},
  {"id": "a0000000-0000-4000-8000-000000000004", "widget": "sundial"}]}]
JSON

e2e_display compositor

xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

bar=""
for _ in $(seq 100); do
  bar=$(xdotool search --all --pid "$app_pid" --name '^Quorvelle Bar$' 2>/dev/null | head -n1 || true)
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
[ "$(geometry)" = "840 904 240 184" ] || fail "bar geometry $(geometry)"
# Nothing reaches into the window from the outside: no title bar, no taskbar entry, every desktop.
xprop -id "$bar" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_UTILITY" || fail "bar window type"

# The bottom edge reveals it.
xdotool mousemove 600 1079
await_mapped 1 20 || fail "the bar did not show when the pointer reached the bottom edge"
[ "$(geometry)" = "840 904 240 184" ] || fail "revealed bar geometry $(geometry)"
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

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/bar-e2e-revealed.png, $shots/bar-e2e-hidden.png)"
