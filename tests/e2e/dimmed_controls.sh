#!/usr/bin/env bash
# usage: dimmed_controls.sh <path to Quorvelle> <path to tray_host> <path to e2e_screen_notes_fixture>
#                           <path to e2e_screen_grab>
# Every dimmed control of the main windows, pressed the way a screen reader presses it, changes
# nothing. Screen Notes with one capture and one note: Previous, Next and Remove are dimmed, and
# their presses leave "Capture 1 of 1" with its pin. Disk Doctor with nothing selected: "Move to
# Trash" and "Review…" are dimmed, and their presses open no "Move Zero KB to the Trash?". The
# settings with a single profile: "Remove Profile" is dimmed, and its press removes nothing. Each
# window also reads its dimmed controls as disabled. Escape in the note first leaves the note, and
# the window stays; the next Escape asks to close the review.
set -euo pipefail
app=$1
tray=$2
fixture=$3
grab=$4

source "$(dirname "$0")/lib.sh"
e2e_begin

# One finding for Disk Doctor, selected after a scan: pip's cache, 2 MB that cannot be stored sparsely.
mkdir -p "$XDG_CACHE_HOME/pip/http/a"
head -c 2000000 /dev/urandom >"$XDG_CACHE_HOME/pip/http/a/blob"
e2e_set_default buddyLevel string '"off"'
# A single profile, which the settings may not remove.
e2e_profile --no-trigger Solo d countdown

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"
"$fixture" pattern "$work/swap" >"$work/fixture.log" 2>&1 &
e2e_pids+=($!)
e2e_until 60 grep -q shown "$work/fixture.log" || fail "the pattern window did not show"
xdotool mousemove 960 400
e2e_start_app_in_tray "$app"

# Presses every dimmed control of the window through the accessibility bus, after checking that the
# named ones are among them, and fails when the window then reads otherwise than before:
# press_dimmed <window title> <name>...
press_dimmed() {
  local title=$1 before after dimmed name
  shift
  # On a busy machine a control reads as dimmed a moment after what dims it, and a reading made
  # while the window replaces items can come back empty: the reading is taken again until every
  # named control is in it.
  named_dimmed() {
    dimmed=$(e2e_dimmed "$title")
    for name in "$@"; do
      grep -qxF "$name" <(cut -f2 <<<"$dimmed") || return 1
    done
  }
  e2e_until 30 named_dimmed "$@" || fail "$title: \"$name\" does not read as dimmed: ${dimmed:-none does}"
  settled_texts "$title" || fail "$title: its texts did not settle: $texts"
  before=$texts
  e2e_press_dimmed "$title" >/dev/null || fail "$title: the dimmed controls could not be pressed"
  # A press runs before the bus answers it, so whatever it did shows in the next reading.
  settled_texts "$title" || fail "$title: its texts did not settle after the presses: $texts"
  after=$texts
  [ "$before" = "$after" ] || fail "$title: pressing the dimmed controls changed it: $(diff <(echo "$before") <(echo "$after"))"
}

# Reads the window's texts into `texts` until two readings in a row agree and hold something, 30 s
# at most: a reading made while the window replaces some of its items (a ticked box's list drawn
# again) loses an item from under the walk and comes back empty, which would read as a change.
settled_texts() {
  local last=""
  texts=""
  for _ in $(seq 60); do
    texts=$(e2e_read_texts "$1")
    [ -n "$texts" ] && [ "$texts" = "$last" ] && return 0
    last=$texts
    sleep 0.5
  done
  return 1
}

# Screen Notes: the hot key captures the screen into a new review. It is taken a moment after the
# status item comes, so it is pressed again when no window came.
e2e_await_launched || fail "the application's start-up did not end"
for press in 1 2 3; do
  xdotool key --clearmodifiers ctrl+alt+super+n
  e2e_await_window '^Screen Notes$' && break
  [ "$press" != 3 ] || fail "no Screen Notes window after the hot key"
done
e2e_wait_text "Capture 1 of 1" 60 "Screen Notes" || fail "the capture did not come: $e2e_texts"
# The focused item, as the application sees it: "role<TAB>name<TAB>text" for a field.
note_has_keyboard() { [[ "$(e2e_focused "Screen Notes")" == *$'\t'*$'\t'"$1" ]]; }
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
e2e_until 30 has_keyboard "$win" || fail "the Screen Notes window never took the keyboard"
# A click in the middle of the picture (the main column is the window less the notes column of
# 290) pins a note there, and the note takes the typing.
xdotool mousemove $(( px + (pw - 290) / 2 )) $(( py + ph / 2 )) click 1
e2e_until 30 note_has_keyboard "" || fail "the new note did not take the keyboard: $(e2e_focused "Screen Notes") $(e2e_read_texts "Screen Notes")"
xdotool type --delay 20 "Keep this note"
e2e_until 30 note_has_keyboard "Keep this note" || fail "the note did not take the typing: $(e2e_focused "Screen Notes")"
xdotool mousemove 960 1000

# Escape leaves the note: nothing has the keyboard in a field, and the window stays, not asking.
xdotool key Escape
note_left() { ! e2e_focused "Screen Notes" | grep -qF "Keep this note"; }
e2e_until 30 note_left || fail "Escape did not leave the note: $(e2e_focused "Screen Notes")"
e2e_mapped "$win" || fail "Escape in the note closed the window"
! grep -qxF "push button	Close Review" <<<"$(e2e_read_texts "Screen Notes")" || fail "Escape in the note asked to close"

press_dimmed "Screen Notes" "Previous capture" "Next capture" "Remove this capture and its notes"
e2e_wait_text "Capture 1 of 1" 10 "Screen Notes" || fail "the capture did not stay: $e2e_texts"

# The next Escape reaches the window, which asks first because of the pin.
xdotool key Escape
e2e_wait_text "Close Review" 30 "Screen Notes" || fail "Escape outside the note did not ask to close: $e2e_texts"
# The question takes the keyboard on its answer; Tab goes to Cancel and back, never to the
# window's tools behind it; Escape cancels, and the window stays.
focus_on() { e2e_output_is "push button	$1" e2e_focused "Screen Notes"; }
e2e_until 30 focus_on "Close Review" || fail "the question did not take the keyboard: $(e2e_focused "Screen Notes")"
xdotool key Tab
e2e_until 30 focus_on "Cancel" || fail "Tab in the question went to: $(e2e_focused "Screen Notes")"
xdotool key Tab
e2e_until 30 focus_on "Close Review" || fail "the second Tab in the question went to: $(e2e_focused "Screen Notes")"
xdotool key Escape
asks_not() { ! e2e_read_texts "Screen Notes" | grep -qxF "push button	Close Review"; }
e2e_until 30 asks_not || fail "Escape did not cancel the question"
e2e_mapped "$win" || fail "Escape in the question closed the window"
# Asked again, Return answers it.
xdotool key Escape
e2e_wait_text "Close Review" 30 "Screen Notes" || fail "the next Escape did not ask to close: $e2e_texts"
e2e_until 30 focus_on "Close Review" || fail "the question asked again did not take the keyboard: $(e2e_focused "Screen Notes")"
xdotool key Return
e2e_await_mapped "$win" 0 30 || fail "Return on Close Review did not close the window"

# Disk Doctor: a scan finds pip's cache, selected; unticked, nothing is selected.
e2e_tray_click "Disk Doctor…"
e2e_await_window '^Disk Doctor$' || fail "no Disk Doctor window"
e2e_press_named "Scan" "Disk Doctor" || fail "no Scan"
e2e_wait_text "Developer junk" 60 "Disk Doctor" || fail "the scan found no developer junk: $e2e_texts"
# The group's check box comes after its title, and is named after it.
# Its tick reaches the bus a moment after the results' texts on a busy machine.
e2e_until 30 e2e_output_is true e2e_checked "Developer junk" "Disk Doctor" 2 \
  || fail "the finding is not selected after the scan: $(e2e_read_texts "Disk Doctor")"
e2e_press_named "Developer junk" "Disk Doctor" 2 || fail "cannot untick Developer junk"
e2e_until 30 e2e_output_is false e2e_checked "Developer junk" "Disk Doctor" 2 || fail "Developer junk stayed ticked"
press_dimmed "Disk Doctor" "Move to Trash"
e2e_click_named "Show details" "Disk Doctor" || fail "no Show details"
e2e_wait_text "Review…" 60 "Disk Doctor" || fail "the details screen did not come: $e2e_texts"
press_dimmed "Disk Doctor" "Review…"
! grep -q "to the Trash?" <<<"$(e2e_read_texts "Disk Doctor")" || fail "a dimmed press opened the review sheet"
[ -f "$XDG_CACHE_HOME/pip/http/a/blob" ] || fail "the cache went"

kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi

# Settings, on the Profiles tab with the one profile there is, chosen: "Remove Profile" is dimmed,
# and its press leaves the profile in the list and in profiles.json.
e2e_start_app_in_tray "$app"
profiles="$XDG_DATA_HOME/Pellandrine/profiles.json"
e2e_tray_click "Settings…"
e2e_await_window '^Quorvelle Settings$' || fail "no settings window"
e2e_click_named "Profiles" "Quorvelle Settings" || fail "no Profiles tab"
e2e_wait_text "Remove Profile" 30 "Quorvelle Settings" || fail "the Profiles tab did not come: $e2e_texts"
e2e_click_named "Solo" "Quorvelle Settings" || fail "no Solo in the list: $(e2e_read_texts "Quorvelle Settings")"
# Its detail: a profile without a trigger is never chosen by one.
e2e_wait_text "Never (pin from the status menu)" 30 "Quorvelle Settings" || fail "Solo's detail did not come: $e2e_texts"
profiles_before=$(cat "$profiles")
press_dimmed "Quorvelle Settings" "Remove Profile"
[ "$(cat "$profiles")" = "$profiles_before" ] || fail "a dimmed press changed profiles.json: $(cat "$profiles")"

kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS"
