#!/usr/bin/env bash
# usage: plain_desktop.sh <path to Quorvelle>
# Our windows on a desktop without a compositing manager, read from the screen's own memory (the
# framebuffer Xvfb keeps as a file) on a white root: a Cursor session waiting for the user brings
# Buddy's speech bubble above its tile and holds the bar out under it; the clipboard shelf opens on
# its hot key and a pick shows the "Copied" toast. No window shows a row of solid black, nor a black
# corner, where it draws nothing. Then a compositor starts (our windows show whole, its blending
# does the rest) and stops again (they are cut to what they draw once more), each read again.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_cursor_waiting "Fix the login" 60
# A clock and Buddy: the bar of two tiles that showed a black band above them.
e2e_profile Travel b clock buddy
e2e_display framebuffer
fb=$work/fb/Xvfb_screen0
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

window_named() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1 || true; }
# "<black rows> <black corners>" of the window's rectangle on the screen.
blackness() {
  local x y w h
  read -r x y w h < <(e2e_geometry "$1")
  /usr/bin/python3 "$e2e_dir/framebuffer.py" "$fb" "$x" "$y" "$w" "$h"
}
clean() { [ "$(blackness "$1")" = "0 0" ]; }
# Waits until the named window is on the screen and shows no black where it draws nothing.
check() {
  local name=$1 what=$2 window
  window=$(window_named "$name")
  [ -n "$window" ] || fail "no $what on the screen ($3)"
  e2e_until 30 clean "$window" || fail "$what ($3): black rows and corners $(blackness "$window") in $(e2e_geometry "$window")"
}
# Whether the window has a bounding shape of its own (xwininfo says "No window shape defined" else).
shaped() { xwininfo -shape -id "$1" 2>/dev/null | grep -q "Window shape extents"; }

bubble_and_bar() { [ -n "$(window_named "Quorvelle Buddy")" ] && [ -n "$(window_named "Quorvelle Bar")" ]; }
e2e_until 60 bubble_and_bar || fail "no speech bubble over the bar for the session that needs input"
check "Quorvelle Bar" "the bar" "no compositor"
check "Quorvelle Buddy" "Buddy's bubble" "no compositor"

# The shelf and, over it, the toast of a pick.
xclip -quiet -selection clipboard <<<"a clip to pick" >/dev/null 2>&1 &
e2e_pids+=($!)
e2e_until 60 grep -q '"kind": ' "$XDG_DATA_HOME/Pellandrine/Clipboard/library.json" 2>/dev/null \
  || fail "the clip was not taken"
xdotool key --clearmodifiers alt+super+v
shelf_open() { [ -n "$(window_named "Quorvelle Clipboard")" ]; }
e2e_until 60 shelf_open || fail "the shelf did not open"
check "Quorvelle Clipboard" "the shelf" "no compositor"
# The toast shows for a second and a half: it is looked for quickly (a pace), and a missed one is
# asked for again.
toast_read=""
for _ in 1 2 3 4 5; do
  xdotool key --clearmodifiers ctrl+1
  for _ in $(seq 40); do
    toast=$(window_named "Quorvelle Toast")
    if [ -n "$toast" ]; then
      toast_read=$(blackness "$toast" 2>/dev/null || true)
      [ "$toast_read" = "0 0" ] && break 2
    fi
    sleep 0.05
  done
  shelf_open || xdotool key --clearmodifiers alt+super+v
  e2e_until 30 shelf_open || fail "the shelf did not open again"
done
[ "$toast_read" = "0 0" ] || fail "the toast (no compositor): black rows and corners ${toast_read:-never read}"
xdotool key Escape

# A compositor starts: the windows show whole, and nothing of them is black either.
bar=$(window_named "Quorvelle Bar")
xcompmgr >"$work/compositor.log" 2>&1 &
compositor=$!
e2e_pids+=($compositor)
whole() { ! shaped "$bar"; }
e2e_until 30 whole || fail "the bar stayed cut to its tiles under a compositor"
check "Quorvelle Bar" "the bar" "with a compositor"
check "Quorvelle Buddy" "Buddy's bubble" "with a compositor"

# It stops: they are cut again.
kill "$compositor"
e2e_until 30 shaped "$bar" || fail "the bar was not cut to its tiles again once the compositor stopped"
check "Quorvelle Bar" "the bar" "after the compositor stopped"
check "Quorvelle Buddy" "Buddy's bubble" "after the compositor stopped"

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
