#!/usr/bin/env bash
# usage: assistant.sh <path to Quorvelle> <path to e2e_chat_server> <path to e2e_screen_grab> <screenshot folder>
# Ask Buddy in the real application on a virtual display, with a stand-in OpenAI-compatible chat
# server on the loopback: pellandrine://assistant opens the panel; a question the server trickles
# back a byte at a time runs out of the deadline (3 s here) and the turn says so (read through its
# copy button); the next question,
# a typed "Add the CPU widget" and Return, makes the server ask for the add-widget tool, and
# profiles.json gains "cpu". With the server stopped, "Add Battery" is answered by the fallback
# parser and profiles.json gains "battery".
set -euo pipefail
app=$1
server=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
e2e_fail_logs=("server output" "$work/server" profiles "$profiles")

e2e_start_service "$work/server" url "$server" || fail "the stand-in chat server did not start"
url=$service_said
server_pid=$service_pid
e2e_set_default assistantEndpoint string "\"$url/v1\""
e2e_set_default assistantTimeoutSeconds integer 3

# The virtual screen is no built-in display, so "Travel" is the active profile: the clock alone.
cat >"$profiles" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Travel", "trigger": "external", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock"}]}]
JSON

e2e_display compositor
e2e_start_app "$app" || fail "no instance socket"

panel_window() { xdotool search --all --onlyvisible --name '^Quorvelle Ask Buddy$' 2>/dev/null | head -n1 || true; }
# Opens the panel through the URL scheme (retrying while the start-up is still building the bar).
open_panel() {
  for _ in 1 2 3; do
    timeout 60 "$app" "pellandrine://assistant" >>"$work/second.log" 2>&1 || fail "the second start failed"
    e2e_until 20 panel_shown && { echo "$panel"; return 0; }
  done
  fail "no Ask Buddy panel on screen"
}
panel_shown() { panel=$(panel_window); [ -n "$panel" ]; }
# Typed keys go where the focus is: on a loaded machine the panel maps well before it has it.
focus_panel() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  e2e_until 60 e2e_output_is "$1" xdotool getwindowfocus || fail "the Ask Buddy panel did not take the focus"
}
# Waits up to 60 s (a loaded machine answers slowly) for the profile file to hold the widget.
await_widget() { e2e_until 60 grep -q "\"widget\": \"$1\"" "$profiles" 2>/dev/null; }

panel=$(open_panel)
read -r px py pw ph < <(e2e_geometry "$panel")
# The popover's window holds the 560 x 420 card in its margins.
[ "$pw" -ge 560 ] && [ "$ph" -ge 420 ] || fail "Ask Buddy window $pw x $ph"

focus_panel "$panel"
# The stand-in sends its answer one byte every 200 ms: only a deadline on the whole request ends it.
xdotool type --delay 20 "trickle your answer"
xdotool key Return
e2e_until 60 grep -qx "chat user trickle your answer" "$work/server" || fail "the trickled question did not reach the server"
asked=$(date +%s)
too_slow="chat/completions: The language model did not answer in time."
e2e_until 60 grep -qF "$too_slow" "$work/app.log" || fail "no time-out for the trickling server"
waited=$(( $(date +%s) - asked ))
[ "$waited" -le 12 ] || fail "the trickling server was waited on for $waited s"
mkdir -p "$shots"
"$grab" "$shots/assistant-e2e-too-slow.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the time-out"
# What the turn says, read through its copy button (the top right corner of the first answer).
if command -v xclip >/dev/null; then
  expected="Sorry, I could not do that. The language model did not answer in time."
  xdotool mousemove --window "$panel" 476 113 click 1
  e2e_wait_clipboard "$expected" || fail "the turn says \"$e2e_clipboard\", not that the server was too slow"
  # Back into the field for the next question.
  xdotool mousemove --window "$panel" 270 382 click 1
else
  echo "note: xclip missing; the time-out is checked through the log only"
fi

xdotool type --delay 20 "Add the CPU widget"
xdotool key Return
await_widget cpu || fail "profiles.json did not gain the CPU widget"
grep -qx "chat user Add the CPU widget" "$work/server" || fail "the question did not reach the server"
e2e_until 60 grep -qx "chat tool Added the CPU widget." "$work/server" || fail "the tool's result did not go back to the server"
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/assistant-e2e-model.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the panel"

# The server goes away; the panel is closed and opened again, which asks anew whether a model
# answers, and the same kind of command is answered by the fallback parser.
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
xdotool key Escape
e2e_until 60 e2e_output_is "" panel_window || fail "Escape did not close the panel"
panel=$(open_panel)
read -r px py pw ph < <(e2e_geometry "$panel")
focus_panel "$panel"
xdotool type --delay 20 "Add Battery"
xdotool key Return
if ! await_widget battery; then
  # A question that raced the new answer went to the gone server and failed, which asks again;
  # the next one finds no model.
  xdotool type --delay 20 "Add Battery"
  xdotool key Return
  await_widget battery || fail "profiles.json did not gain the Battery widget"
fi
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/assistant-e2e-fallback.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the fallback answer"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
echo "PASS (screenshots: $shots/assistant-e2e-model.png, $shots/assistant-e2e-fallback.png)"
