#!/usr/bin/env bash
# usage: note_elsewhere.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Another program changes the quick note's file while the note's panel is open and while it is
# closed: a line appended, then the file replaced whole by a rename (as sync tools write). Each
# time the panel shows the new text (read as a screen reader reads the editor with the keyboard)
# and what is typed next goes on from it, so the file holds both; Ctrl+Z goes back over the
# change. Then a change made while typing waits to be saved: the typed text is saved and the other
# version kept beside the note, and the panel says where.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/note-elsewhere-e2e-failure.png
e2e_set_default buddyLevel string '"off"'
e2e_profile Note e quickNote
note=$XDG_DATA_HOME/Pellandrine/QuickNote.txt
printf 'first line\n' >"$note"

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"
mkdir -p "$shots"

panel="Quorvelle Widget Settings"
open_note() {
  xdotool mousemove 960 1079
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  # Only the tiles' strip is watched: a tooltip may open in the band of 96 above them.
  e2e_until 30 e2e_still "$bx" $((by + 96)) "$bw" $((bh - 96)) || fail "the bar did not come to rest"
  # The quick note's tile, 150 wide, after 48 of margin and 8 of padding.
  xdotool mousemove $((bx + 48 + 8 + 75)) $((by + 96 + 8 + 28)) click 1
  e2e_await_window "^$panel\$" || fail "no quick note panel after a click on its tile"
  e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "the quick note's panel did not take the keyboard"
}
close_note() {
  xdotool key Escape
  e2e_until 60 bash -c "! xdotool search --all --onlyvisible --pid $app_pid --name '^$panel\$' >/dev/null" \
    || fail "the quick note's panel did not close on Escape"
}
# The editor with the keyboard holds exactly the text (less a line end at its end).
shows() { [[ "$(e2e_focused "$panel")" == *$'\t'"$1" ]]; }
saved() {
  printf '%s' "$1" >"$work/expected"
  e2e_until 60 cmp -s "$note" "$work/expected" || fail "$2: the note's file holds \"$(cat "$note")\""
}
# A new file put in the note's place in one step.
replace_note() {
  printf '%s' "$1" >"$XDG_DATA_HOME/Pellandrine/note.new"
  mv -f "$XDG_DATA_HOME/Pellandrine/note.new" "$note"
}

# The panel open: a line appended, then the file replaced.
open_note
e2e_until 30 shows "first line" || fail "the panel does not show the note: $(e2e_focused "$panel")"
printf 'appended while open\n' >>"$note"
e2e_until 30 shows $'first line\nappended while open' || fail "the panel does not show the line appended: $(e2e_focused "$panel")"
xdotool type --delay 40 "typed"
saved $'first line\nappended while open\ntyped' "typed after the line appended"
replace_note $'replaced while open\n'
e2e_until 30 shows "replaced while open" || fail "the panel does not show the note replaced: $(e2e_focused "$panel")"
xdotool key ctrl+End
xdotool type --delay 40 "more"
saved $'replaced while open\nmore' "typed after the note was replaced"
# Back over the typing and the change: the note as it was before.
xdotool key ctrl+z ctrl+z
saved $'first line\nappended while open\ntyped' "Ctrl+Z over the change"
close_note

# The panel closed: the same, seen when it opens again.
printf 'appended while closed\n' >>"$note"
sleep 1 # Time for the watch to see the change before the panel opens (it is taken in either way).
open_note
e2e_until 30 shows $'first line\nappended while open\ntypedappended while closed' \
  || fail "the panel does not show the line appended while it was closed: $(e2e_focused "$panel")"
close_note
replace_note $'replaced while closed\n'
sleep 1
open_note
e2e_until 30 shows "replaced while closed" || fail "the panel does not show the note replaced while it was closed: $(e2e_focused "$panel")"
xdotool key ctrl+End
xdotool type --delay 40 "end"
saved $'replaced while closed\nend' "typed after the note was replaced while the panel was closed"

# Typing and a change elsewhere at once: the typing is saved, the other version kept beside.
xdotool type --delay 0 " and on"
printf 'written elsewhere meanwhile\n' >"$note"
saved $'replaced while closed\nend and on' "typed while another program wrote"
e2e_until 30 e2e_output_is "written elsewhere meanwhile" cat "$note".changed-* \
  || fail "the other program's version was not kept beside the note: $(ls "$(dirname "$note")")"
e2e_wait_text "~kept as .*QuickNote\\.txt\\.changed-" 30 "$panel" || fail "the panel did not say where the other version went: $e2e_texts"
close_note

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
