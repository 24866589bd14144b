#!/usr/bin/env bash
# usage: translate.sh <path to e2e_translate_driver> <path to e2e_translation_service> <path to e2e_screen_grab> <screenshot folder>
# The translate panel of the application's own start-up on a virtual display, with a stand-in
# translation service on the loopback: xclip copies a German sentence, the translate action opens
# the panel with it and the translation shows; typed text is translated too; Ctrl+Return puts the
# translation on the clipboard (xclip -o), says so in a toast and closes the panel.
set -euo pipefail
driver=$1
service=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- driver output" >&2; cat "$work/out" >&2 || true
  echo "--- driver errors" >&2; cat "$work/err" >&2 || true
  echo "--- service output" >&2; cat "$work/service" >&2 || true
  exit 1
}
e2e_begin
# The target language is chosen from the user's languages: English here.
export LANG=C.UTF-8 LANGUAGE=en
unset LC_ALL LC_MESSAGES

e2e_start_service "$work/service" url "$service" || fail "the stand-in service did not start"
url=$service_said
closed='{"kind": "string", "value": "http://127.0.0.1:1"}'
printf '{"welcomeDone": {"kind": "bool", "value": true}, "weatherForecastService": %s, "weatherGeocodingService": %s, "weatherAirQualityService": %s, "translationService": {"kind": "string", "value": "%s"}}\n' \
  "$closed" "$closed" "$closed" "$url" >"$XDG_CONFIG_HOME/Pellandrine/defaults.json"

e2e_display compositor
xdotool mousemove 960 300

e2e_start_driver "$driver"

# Asks the driver the same question until it answers with the line given (60 s).
await_answer() {
  e2e_until 60 answered "$1" "$2" || fail "no \"$2\" from the driver"
}
# The answer to the last asking is read at the next look, before the question is asked again.
answered() {
  grep -qxF "$2" "$work/out" && return 0
  kill -0 "$driver_pid" 2>/dev/null || fail "driver ended while waiting for \"$2\""
  e2e_driver_send "$1"
  return 1
}

e2e_driver_await '^ready$'

german="Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."
english="I took a long walk through the park this morning."
printf '%s' "$german" | xclip -selection clipboard
await_answer clip "clip $german"

# The translate tile's press: the panel opens with the clip's text, recognised as German, and the
# service translates it into English (told to recognise the source itself, as "auto").
e2e_driver_send open
e2e_driver_await "^opening $german\$"
panel=""
panel_shown() {
  panel=$(xdotool search --all --onlyvisible --name '^Quorvelle Translate$' 2>/dev/null | head -n1 || true)
  [ -n "$panel" ]
}
e2e_until 60 panel_shown || fail "no translate panel on screen"
read -r px py pw ph < <(e2e_geometry "$panel")
# The popover's window holds the 480 x 452 card in its margins.
[ "$pw" -ge 480 ] && [ "$ph" -ge 452 ] || fail "translate panel window $pw x $ph"
e2e_until 60 grep -qF "translate auto en $german" "$work/service" || fail "the service was not asked for English"
await_answer state "translation $english"
grep -qF "input $german" "$work/out" || fail "the panel did not take the clip's text"
grep -qF "source Detect · German" "$work/out" || fail "the panel did not recognise German"
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/translate-e2e-clip.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the panel"

# Typed text replaces the input and is translated once the typing pauses.
typed="Wo ist der Bahnhof? Ich suche den Zug nach Hamburg."
typed_english="Where is the station? I am looking for the train to Hamburg."
xdotool key ctrl+a
xdotool type --delay 20 "$typed"
await_answer state "translation $typed_english"
grep -qF "input $typed" "$work/out" || fail "the typed text is not the input"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/translate-e2e-typed.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the typed translation"

# Ctrl+Return: the translation on the clipboard, the toast saying so, the panel closed.
xdotool key ctrl+Return
e2e_wait_clipboard "$typed_english" || fail "the clipboard holds '$e2e_clipboard'"
"$grab" "$shots/translate-e2e-copied.png" 660 0 600 140 || true
await_answer toast "toast Copied the translation | $typed_english | translate"
e2e_await_mapped "$panel" 0 60 || fail "the translate panel stayed open after Ctrl+Return"
# The copy went through the clipboard history.
await_answer clip "clip $typed_english"

e2e_driver_send quit
driver_ended() { ! kill -0 "$driver_pid" 2>/dev/null; }
status=0
e2e_until 60 driver_ended || fail "the driver did not end when told to quit"
wait "$driver_pid" || status=$?
driver_pid=""
[ "$status" -eq 0 ] || fail "driver exit status $status"
grep -q "unknown command" "$work/out" && fail "the script sent a command the driver does not know"
echo "PASS (screenshots: $shots/translate-e2e-clip.png, $shots/translate-e2e-typed.png, $shots/translate-e2e-copied.png)"
