#!/usr/bin/env bash
# usage: assistant_settings.sh <path to Quorvelle> <path to e2e_chat_server> <path to e2e_screen_grab> <screenshot folder>
# Ask Buddy set up from its own notice, in the real application, read through the accessibility
# bus, with a stand-in chat server on the loopback. A question typed into Buddy's notes (opened from
# the Buddy tile) finds no model set up: the simple commands answer it, and the notice offers the
# settings. "Open Settings…" opens the Buddy tab with the server's field in view and taking the
# keys; the address typed there, the row says the model answers there. Asked again from the tile,
# the same conversation sends the question to the server and shows its answer, below the first
# turn rather than over it.
set -euo pipefail
app=$1
server=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=("server output" "$work/server" "accessibility log" "$work/a11y.log")
e2e_fail_shot="$shots/assistant-settings-e2e-failed.png"

e2e_start_service "$work/server" url "$server" || fail "the stand-in chat server did not start"
url=$service_said/v1
location=${service_said#http://}
e2e_profile Travel b buddy
# An address questions may not be sent to (plain http to another machine): no model is set up.
e2e_set_default assistantEndpoint string '"http://10.0.0.5:8080/v1"'

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# Typed keys go where the X focus is: on a loaded machine a window maps well before it has it.
await_focus() { e2e_until 30 e2e_output_is "$1" xdotool getwindowfocus || fail "$2 did not take the keyboard"; }
# Asks from the Buddy tile: its notes open with the keyboard, and the question typed there opens
# Ask Buddy with it.
ask_from_tile() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  e2e_click_named "Buddy" "Quorvelle Bar" || fail "no Buddy tile: $(e2e_read_texts "Quorvelle Bar")"
  e2e_await_window "^Quorvelle Buddy's notes\$" || fail "a click on the Buddy tile opened no notes"
  await_focus "$win" "Buddy's notes"
  xdotool type --delay 20 "$1"
  xdotool key Return
  e2e_await_window "^Quorvelle Ask Buddy\$" || fail "the question did not open Ask Buddy"
  e2e_wait_text "$1" 30 "Quorvelle Ask Buddy" || fail "Ask Buddy does not read the question: $e2e_texts"
}
# The top of the named item in Ask Buddy, and its bottom.
top_of() { e2e_locate_named "$1" "Quorvelle Ask Buddy" || fail "no \"$1\" in Ask Buddy: $(e2e_read_texts "Quorvelle Ask Buddy")"; echo "$ny $((ny + nh))"; }

ask_from_tile "Hello there"
e2e_wait_text "~	Set up a language model for Ask Buddy in Settings\. Until then, try: " 60 "Quorvelle Ask Buddy" \
  || fail "the simple commands did not answer: $e2e_texts"
e2e_wait_text "Set up a language model for Ask Buddy in Settings. Simple commands still work." 30 \
  "Quorvelle Ask Buddy" || fail "no notice about the model: $e2e_texts"
grep -q "^chat " "$work/server" && fail "a question went to the server before it was set"

e2e_click_named "Open Settings…" "Quorvelle Ask Buddy" || fail "no \"Open Settings…\" in the notice: $e2e_texts"
e2e_await_window '^Quorvelle Settings$' || fail "\"Open Settings…\" opened no settings window"
settings=$win
read -r sx sy sw sh < <(e2e_geometry "$settings")
# The Buddy tab opens with the server's field in view, and the keys go into it.
await_focus "$settings" "the settings window"
server_has_keys() { [[ "$(e2e_focused "Quorvelle Settings")" == *$'\t'"Language model server"* ]]; }
e2e_until 30 server_has_keys || fail "the server's field does not have the keyboard: $(e2e_focused "Quorvelle Settings")"
e2e_locate_named "Language model server" "Quorvelle Settings" \
  || fail "no server field on the Buddy tab: $(e2e_read_texts "Quorvelle Settings")"
[ "$ny" -ge "$sy" ] && [ $((ny + nh)) -le $((sy + sh)) ] \
  || fail "the server's field (y $ny, height $nh) lies outside the window (y $sy, height $sh)"
xdotool key ctrl+a
xdotool type --delay 10 "$url"
xdotool key Return
e2e_wait_text "A language model answers at $location." 60 "Quorvelle Settings" \
  || fail "the row does not say the model answers: $e2e_texts"
mkdir -p "$shots"
"$grab" "$shots/assistant-settings-e2e-set.png" $px $py $pw $ph || fail "screenshot of the settings"

# The same conversation (not ten minutes old), asked again from the tile: the server answers.
ask_from_tile "Hello again"
e2e_until 60 grep -qx "chat user Hello again" "$work/server" || fail "the question did not go to the server just set"
e2e_wait_text "Hello!" 60 "Quorvelle Ask Buddy" || fail "Ask Buddy does not show the server's answer: $e2e_texts"
e2e_wait_text "Hello there" 10 "Quorvelle Ask Buddy" || fail "the first turn is gone: $e2e_texts"
"$grab" "$shots/assistant-settings-e2e-answered.png" $px $py $pw $ph || fail "screenshot of Ask Buddy"

# Each turn below the one before: the first question, its answer, the new question, its answer.
read -r first_top first_bottom <<<"$(top_of "Hello there")"
read -r answer_top answer_bottom <<<"$(top_of "~^Set up a language model for Ask Buddy in Settings\. Until then")"
read -r again_top again_bottom <<<"$(top_of "Hello again")"
read -r reply_top _ <<<"$(top_of "Hello!")"
[ "$answer_top" -ge "$first_bottom" ] && [ "$again_top" -ge "$answer_bottom" ] && [ "$reply_top" -ge "$again_bottom" ] \
  || fail "turns overlap: first $first_top-$first_bottom, answer $answer_top-$answer_bottom, again $again_top-$again_bottom, reply at $reply_top"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/assistant-settings-e2e-*.png)"
