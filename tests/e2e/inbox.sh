#!/usr/bin/env bash
# usage: inbox.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Buddy's inbox in the real application on a virtual display, with a bar of Buddy alone and a
# Cursor conversation blocked on the user, which gives Buddy a note. Checks from the outside: a
# click on the Buddy tile puts the speech bubble away and opens "Buddy's notes" over the tile,
# holding the keyboard, with the conversation's note read in it; a question typed into it and Return
# close it and open Ask Buddy with the question in its thread; opened again, the note is still
# there, and the clear button empties the notes. Screenshots for a person.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_cursor_waiting "Fix the login" 60

# The virtual screen is no built-in display, so "Travel" is the active profile: Buddy alone.
e2e_profile Travel b buddy
# No language model answers: Ask Buddy takes the question with its simple commands. (The slashes
# are escaped for the sed that writes the default.)
e2e_set_default assistantEndpoint string '"http:\/\/127.0.0.1:1\/v1"'

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# Waits, 60 s at most, until the window is gone from the screen.
await_gone() { e2e_await_mapped "$1" 0 60; }
# Typed keys go where the X focus is: on a loaded machine the inbox maps well before it has it.
await_focus() { e2e_until 60 e2e_output_is "$1" xdotool getwindowfocus; }
# Pixels of a note's card (white at 5 % over the inbox's near-black) where the first note lies: the
# inbox's top left, then 16 in and 28 + 12 down (the header), a strip 200 wide inside the card. Whether
# a card is still drawn once the notes are cleared.
note_pixels() { "$grab" --count-like $((px + 60)) $((py + 16 + 28 + 12 + 4)) 200 6 27 27 27 4; }
# Reveals the bar and clicks the Buddy tile: 8 inside a panel with margins of 48 across and 96
# above, 64 x 56.
_no_note() { e2e_texts=$(e2e_read_texts "Quorvelle Buddy's notes"); [ -n "$e2e_texts" ] && ! grep -q "Cursor needs you" <<<"$e2e_texts"; }
click_buddy() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  e2e_wait_text "Buddy" 30 "Quorvelle Bar" || fail "the Buddy tile has no name a screen reader reads: $e2e_texts"
  tile_centre=$((bx + 48 + 8 + 32))
  xdotool mousemove "$tile_centre" $((by + 96 + 8 + 28)) click 1
}

# The first check, 10 s after the start, makes the note and shows it as a bubble.
e2e_until 60 _e2e_find_window "^Quorvelle Buddy\$" || fail "no speech bubble for the session that needs input"
bubble=$win

click_buddy
e2e_await_window "^Quorvelle Buddy's notes\$" || fail "a click on the Buddy tile opened no inbox"
inbox=$win
[ "$pw $ph" = "380 430" ] || fail "inbox ${pw}x${ph}, expected 380x430"
[ $((px + 190)) -eq "$tile_centre" ] || fail "inbox centred at $((px + 190)), the Buddy tile at $tile_centre"
[ $((py + 430)) -le $((by + 96)) ] || fail "inbox bottom at $((py + 430)), below the bar's top at $((by + 96))"
await_gone "$bubble" || fail "the speech bubble stayed on screen with the inbox"
await_focus "$inbox" || fail "the inbox did not take the keyboard focus"
e2e_wait_text "Cursor needs you" 60 "Quorvelle Buddy's notes" || fail "the inbox does not read the conversation's note: $e2e_texts"
grep -qx $'label\tWaiting for your answer.' <<<"$e2e_texts" || fail "the note does not say what the conversation waits for: $e2e_texts"
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/inbox-e2e-notes.png" "$px" "$py" 380 430 || fail "screenshot of the inbox"

# The field has the keyboard: typing and Return send the question, which closes the inbox and
# opens Ask Buddy.
xdotool type --delay 20 "  what is running?  "
xdotool key Return
await_gone "$inbox" || fail "Return after a typed question did not close the inbox"
e2e_await_window "^Quorvelle Ask Buddy\$" || fail "the question did not open Ask Buddy"
e2e_wait_text "what is running?" 30 "Quorvelle Ask Buddy" || fail "Ask Buddy does not read the question typed: $e2e_texts"

# Opened again from the tile, the note is still there; the clear button (left of the close
# button in the header) empties the notes.
click_buddy
e2e_await_window "^Quorvelle Buddy's notes\$" || fail "a second click on the Buddy tile opened no inbox"
inbox=$win
await_focus "$inbox" || fail "the inbox did not take the keyboard focus the second time"
e2e_wait_text "Cursor needs you" 60 "Quorvelle Buddy's notes" || fail "the inbox does not read the note the second time: $e2e_texts"
xdotool mousemove $((px + 380 - 16 - 28 - 10 - 14)) $((py + 16 + 14)) click 1
e2e_until 60 _no_note || fail "the inbox still reads the note after the clear button: $e2e_texts"
notes_cleared() { [ "$(note_pixels)" -lt 20 ]; }
e2e_until 30 notes_cleared || fail "the clear button left a note's card drawn ($(note_pixels) pixels)"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/inbox-e2e-cleared.png" "$px" "$py" 380 430 || fail "screenshot of the cleared inbox"
xdotool key Escape
await_gone "$inbox" || fail "Escape did not close the inbox"
xdotool mousemove 960 400

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS (screenshots: $shots/inbox-e2e-notes.png, $shots/inbox-e2e-cleared.png)"
