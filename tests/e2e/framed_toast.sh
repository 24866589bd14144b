#!/usr/bin/env bash
# usage: framed_toast.sh <path to Quorvelle>
# Under a window manager that frames the windows it manages (openbox), what passes clicks through
# stays unframed: a click on the "Copied pinned 1" toast of the pinned-clip hot key, on its card and
# on its see-through margin, reaches the window below it (xev, which logs each press), while the
# toast shows; and the bar's see-through margin above its tiles passes a click the same way.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
command -v openbox >/dev/null || e2e_skip "openbox is not installed"
folder=$XDG_DATA_HOME/Pellandrine/Clipboard
mkdir -p "$folder"
cat >"$folder/library.json" <<'JSON'
{"collections": [], "items": [{"collectionIDs": [], "createdAt": "2026-01-01T09:00:00Z",
  "id": "0A000000-0000-4000-8000-000000000001", "isPinned": true, "kind": "text", "text": "pinned note"}]}
JSON
e2e_profile Travel a clock clipboard
e2e_set_default buddyLevel string '"off"'

e2e_display
openbox >"$work/openbox.log" 2>&1 &
e2e_pids+=($!)
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_until 30 managed || fail "openbox did not start: $(cat "$work/openbox.log")"

# The window below: the screen's whole width, and down past the toast and to the bar.
xev -name below -geometry 1920x1040+0+0 -event button >"$work/below.log" 2>&1 &
e2e_pids+=($!)
xev_shown() { [ -n "$(xdotool search --onlyvisible --name '^below$' 2>/dev/null | head -n1)" ]; }
e2e_until 30 xev_shown || fail "no xev window"
e2e_fail_logs=("xev" "$work/below.log" "openbox" "$work/openbox.log")

xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

presses() { grep -c '^ButtonPress' "$work/below.log" || true; }
# A click at x y whose press reaches xev.
reaches_below() {
  local before
  before=$(presses)
  xdotool mousemove "$1" "$2" click 1
  e2e_until 10 more_presses "$before"
}
more_presses() { [ "$(presses)" -gt "$1" ]; }

# The toast shows for a second and a half: each try presses the hot key, looks for the toast quickly
# (a pace), clicks its card and then its margin, and counts only when the toast was still out after
# both clicks.
toast_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Toast$' 2>/dev/null | head -n1 || true; }
passed=""
for _ in $(seq 10); do
  xdotool key --clearmodifiers ctrl+alt+super+1
  toast=""
  for _ in $(seq 60); do
    toast=$(toast_window)
    [ -n "$toast" ] && break
    sleep 0.05
  done
  [ -n "$toast" ] || continue
  read -r tx ty tw th < <(e2e_geometry "$toast")
  card="$((tx + tw / 2)) $((ty + 16))"
  margin="$((tx + tw / 2)) $((ty + th - 8))"
  before=$(presses)
  xdotool mousemove ${card} click 1 mousemove ${margin} click 1
  if [ -n "$(toast_window)" ]; then
    e2e_until 10 more_presses $((before + 1)) \
      || fail "the clicks on the toast's card ($card) and margin ($margin) did not reach the window below: $(( $(presses) - before )) of 2 did"
    passed=1
    break
  fi
done
[ -n "$passed" ] || fail "no toast shown long enough to be clicked"
# The toast is no window the manager frames.
xwininfo -id "$toast" | grep -q "Override Redirect State: yes" || fail "the toast is managed: $(xwininfo -id "$toast")"

# The bar, brought out by its hot key: its margin above the tiles passes the click too.
e2e_bar_window || fail "no bar window"
for _ in 1 2; do
  xdotool key --clearmodifiers ctrl+alt+super+d
  e2e_await_mapped "$bar" 1 20 && break
done
e2e_await_window '^Quorvelle Bar$' || fail "the bar did not come out"
reaches_below $((px + pw / 2)) $((py + 20)) || fail "a click on the bar's see-through margin at $((px + pw / 2)),$((py + 20)) did not reach the window below"

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
