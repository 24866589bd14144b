#!/usr/bin/env bash
# usage: plain_desktop.sh <path to Quorvelle>
# Our windows on a desktop without a compositing manager, read from the screen's own memory (the
# framebuffer Xvfb keeps as a file) on a white root: a Cursor session waiting for the user brings
# Buddy's speech bubble above its tile and holds the bar out under it; the clipboard shelf opens on
# its hot key and a pick shows the "Copied" toast. No window shows a row of solid black, nor a black
# corner, where it draws nothing, and what each draws beyond its card shows: the bubble's tail,
# the shelf's flares at the screen's edge. Then a compositor starts (our windows show whole, its
# blending does the rest) and stops again (they are cut to what they draw once more), each read
# again; the widget gallery closes at once, no copy of the screen taken meanwhile black where it
# was; last, a drop-down list of the settings opens with its own rounded corners.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_cursor_waiting "Fix the login" 60
# A clock and Buddy: the bar of two tiles that showed a black band above them.
e2e_profile Travel b clock buddy
e2e_display framebuffer
fb=$work/fb/Xvfb_screen0
# The settings' drop-down list is found as a screen reader finds its box.
e2e_accessibility || fail "no accessibility bus"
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
# How many pixels of each given row of the window (a negative row counts from its bottom) are
# drawn, not the white of the root: drawn <window> <row>...
drawn() {
  local x y w h window=$1
  shift
  read -r x y w h < <(e2e_geometry "$window")
  /usr/bin/python3 "$e2e_dir/framebuffer.py" "$fb" "$x" "$y" "$w" "$h" "$@" | sed -n 2p
}
# The bubble's tail hangs below its card in the window's last eight rows: a few pixels wide (not
# the card's whole width, nor nothing).
tail_shown() {
  local rows
  read -r -a rows < <(drawn "$1" -3 -6)
  [ "${rows[0]}" -ge 1 ] && [ "${rows[0]}" -le 18 ] && [ "${rows[1]}" -ge 4 ] && [ "${rows[1]}" -le 18 ]
}
# The shelf's outline flares out at the screen's edge: its top row is wider than its walls lower down.
flares_shown() {
  local rows
  read -r -a rows < <(drawn "$1" 0 40)
  [ "${rows[1]}" -gt 0 ] && [ "${rows[0]}" -ge $((rows[1] + 16)) ]
}
# Whether the window has a bounding shape of its own (xwininfo says "No window shape defined" else).
shaped() { xwininfo -shape -id "$1" 2>/dev/null | grep -q "Window shape extents"; }

bubble_and_bar() { [ -n "$(window_named "Quorvelle Buddy")" ] && [ -n "$(window_named "Quorvelle Bar")" ]; }
e2e_until 60 bubble_and_bar || fail "no speech bubble over the bar for the session that needs input"
check "Quorvelle Bar" "the bar" "no compositor"
check "Quorvelle Buddy" "Buddy's bubble" "no compositor"
bubble=$(window_named "Quorvelle Buddy")
e2e_until 30 tail_shown "$bubble" || fail "Buddy's bubble shows no tail (no compositor): $(drawn "$bubble" -3 -6) pixels drawn"

# The shelf and, over it, the toast of a pick.
xclip -quiet -selection clipboard <<<"a clip to pick" >/dev/null 2>&1 &
e2e_pids+=($!)
e2e_until 60 grep -q '"kind": ' "$XDG_DATA_HOME/Pellandrine/Clipboard/library.json" 2>/dev/null \
  || fail "the clip was not taken"
xdotool key --clearmodifiers alt+super+v
shelf_open() { [ -n "$(window_named "Quorvelle Clipboard")" ]; }
e2e_until 60 shelf_open || fail "the shelf did not open"
check "Quorvelle Clipboard" "the shelf" "no compositor"
shelf=$(window_named "Quorvelle Clipboard")
e2e_until 30 flares_shown "$shelf" || fail "the shelf shows no flares (no compositor): $(drawn "$shelf" 0 40) pixels drawn"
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
e2e_until 30 tail_shown "$bubble" || fail "Buddy's bubble shows no tail once the compositor stopped"

# A panel closes at once: with nothing to blend a fade with the desktop, a fading panel was a
# black block for a quarter of a second. The screen's memory is copied every 40 ms (a pace) from
# just before Escape until a second after, and no copy shows more black over the panel's place
# than the open panel itself does.
timeout 60 "$app" "pellandrine://customize" >"$work/second.log" 2>&1 || fail "the second start failed"
e2e_await_window '^Quorvelle Widgets$' || fail "no widget gallery"
gallery=$win
check "Quorvelle Widgets" "the widget gallery" "no compositor"
black_at() { /usr/bin/python3 "$e2e_dir/framebuffer.py" --black "$1" "$px" "$py" "$pw" "$ph"; }
at_rest=$(black_at "$fb")
mkdir -p "$work/samples"
(
  for n in $(seq -w 40); do
    cp "$fb" "$work/samples/$n"
    sleep 0.04
  done
) &
sampler=$!
sleep 0.2 # a few copies of the open panel first
xdotool key Escape
wait "$sampler"
e2e_await_mapped "$gallery" 0 30 || fail "the widget gallery did not close on Escape"
for sample in "$work/samples"/*; do
  black=$(black_at "$sample")
  [ "$black" -le $((at_rest + 100)) ] \
    || fail "the closing gallery showed $black black pixels in copy $(basename "$sample") (open: $at_rest)"
done

# A drop-down list of the settings: its window is cut to its rounded frame.
timeout 60 "$app" "pellandrine://settings" >"$work/second.log" 2>&1 || fail "the second start failed"
e2e_await_window '^Quorvelle Settings$' || fail "no settings window"
# The list's window is the one named for the application alone that was not there before (a window
# closing meanwhile, the shelf's or a toast's, is no list).
lists() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = Quorvelle ] && echo "$w"
  done | sort || true
}
lists_before=$(lists)
e2e_click_named "Bottom" "Quorvelle Settings" || fail "no position picker in the settings"
list=""
list_opened() { list=$(comm -13 <(echo "$lists_before") <(lists) | head -n1); [ -n "$list" ]; }
e2e_until 30 list_opened || fail "no window for the position list"
e2e_until 30 shaped "$list" || fail "the list's window is not cut to its frame without a compositor"
e2e_until 30 clean "$list" || fail "the list (no compositor): black rows and corners $(blackness "$list") in $(e2e_geometry "$list")"
xdotool key Escape

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
