#!/usr/bin/env bash
# usage: review_quit.sh <path to Quorvelle> <path to tray_host>
# A Screen Notes review open at a quit is there again at the next start, its captures and its
# typed note with it, whichever way the application was ended: "Quit Quorvelle" in the bar's menu
# (no tray), in the stand-in tray's menu, and SIGTERM as a session's end sends it. Each start reads
# the review back: the window, its counter, and the note as kept.
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(tray "$work/tray.log")
e2e_profile Desk c weekNumber
e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
kept=$XDG_DATA_HOME/Pellandrine/ScreenReview/Review.json
note="Kept across the quit"

notes_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Screen Notes$' 2>/dev/null | head -n1 || true; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
ended_well() {
  e2e_until 60 app_ended || fail "$1 did not end the application"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}
# The hot keys are taken with the start-up's last steps.
started() {
  e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"
}
capture() {
  xdotool key --clearmodifiers ctrl+alt+super+n
  e2e_await_window '^Screen Notes$' || fail "no Screen Notes window after the hot key"
}
# The review as the window reads it, and the note as kept on disk, after a start.
review_back() {
  e2e_await_window '^Screen Notes$' || fail "the review did not come back $1"
  e2e_wait_text "Capture $2 of $2" 60 "Screen Notes" || fail "the review came back $1 without its $2 captures: $e2e_texts"
  /usr/bin/python3 - "$kept" "$note" <<'PY' || fail "the kept review lost the note $1: $(cat "$kept" 2>&1)"
import json, sys
review = json.load(open(sys.argv[1]))
assert any(pin["text"] == sys.argv[2] for page in review["pages"] for pin in page["pins"])
PY
  local mode
  mode=$(stat -c %a "$kept")
  [ "$mode" = 600 ] || fail "the kept review is readable by others (mode $mode)"
}

# No tray: a capture, a pin with its note typed, then Quit in the bar's menu.
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"
started
capture
eval "$(xdotool getwindowgeometry --shell "$win")"
e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "the Screen Notes window never took the keyboard"
# A click in the middle of the picture adds pin 1, whose note takes the typing.
xdotool mousemove $(( X + (WIDTH - 290) / 2 )) $(( Y + HEIGHT / 2 )) click 1
e2e_wait_text "~[^	]*	1$" 60 "Screen Notes" || fail "no pin 1 after the click: $e2e_texts"
xdotool type --delay 20 "$note"
kept_note() { grep -qF "$note" "$kept" 2>/dev/null; }
e2e_until 60 kept_note || fail "the note typed was never kept"
e2e_reveal_bar || fail "the bar did not come out for Quit"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Quit Quorvelle" || fail "no \"Quit Quorvelle\" in the bar's menu: $e2e_menu"
ended_well "Quit in the bar's menu"

# With the stand-in tray: the review is back; a second capture joins it, then Quit in the tray,
# the moment the capture is shown.
e2e_start_tray "$tray" || fail "the stand-in tray did not start"
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app_in_tray "$app"
review_back "after Quit in the bar's menu" 1
started
capture
e2e_wait_text "Capture 2 of 2" 60 "Screen Notes" || fail "the second capture did not join the review: $e2e_texts"
e2e_tray_click "Quit Quorvelle"
ended_well "Quit in the tray"

# SIGTERM, as the session's end sends it.
e2e_start_app_in_tray "$app"
review_back "after Quit in the tray" 2
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status on SIGTERM"
e2e_start_app_in_tray "$app"
review_back "after SIGTERM" 2
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo PASS
