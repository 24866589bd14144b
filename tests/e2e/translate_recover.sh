#!/usr/bin/env bash
# usage: translate_recover.sh <path to Quorvelle> <path to e2e_translation_service> <path to e2e_screen_grab> <screenshot folder>
# The translate panel of the real application recovers once its service answers, walked from the
# tile as the user goes and read through the accessibility bus, with a stand-in translation
# service on the loopback:
# 1. Nothing answers at the address set: the panel says so and offers "Open Settings…", which opens
#    the Buddy tab with the translation service's address in view and taking the keys. The
#    stand-in's address typed there, Settings says a service answers; the panel opened again from
#    the tile sends the clip to the stand-in and reads its translation.
# 2. The address set, its service stopped: a new clip fails; the service started again at that
#    address, the panel, left open, translates the clip by itself.
# 3. A service that answers with something unreadable: the failure offers "Try Again", which sends
#    the clip again.
set -euo pipefail
app=$1
service=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
# The target language is chosen from the user's languages: English here.
export LANG=C.UTF-8 LANGUAGE=en
unset LC_ALL LC_MESSAGES
e2e_fail_logs=("service output" "$work/service" "service output, started again" "$work/service-again"
               "accessibility log" "$work/a11y.log")
e2e_fail_shot="$shots/translate-recover-e2e-failed.png"

e2e_start_service "$work/service" url "$service" || fail "the stand-in service did not start"
url=$service_said
location=${url#http://}
# Nothing listens on port 1: the service the user has not set up yet.
e2e_set_default translationService string '"http://127.0.0.1:1"'
e2e_profile --no-trigger Translate e keepAwake translate
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

copy() {
  printf '%s' "$1" | xclip -selection clipboard
  e2e_until 60 grep -qsF "$1" "$library" || fail "the clipboard history did not take \"$1\""
}
panel_texts() { e2e_read_texts "Quorvelle Translate"; }
panel_window() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Translate$' 2>/dev/null | head -n1 || true
}
panel_gone() { [ -z "$(panel_window)" ]; }
# Brings the bar out and clicks the translate tile, as a person does.
click_tile() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  e2e_click_named "Translate" "Quorvelle Bar" || fail "no translate tile on the bar: $(e2e_read_texts "Quorvelle Bar")"
  e2e_await_window '^Quorvelle Translate$' || fail "no translate panel after the click on the tile"
  panel=$win
}
# How many times the stand-in (in its output file) was asked to translate the text.
asked() { grep -cxF "translate auto en $2" "$1" || true; }
await_request() { # <stand-in's output> <text>
  e2e_until 60 e2e_output_at_least 1 asked "$1" "$2" || fail "the service was not asked to translate \"$2\""
}
# What the panel says while nothing answers at the address (after what became of the request, when
# the result area does not already say it).
unavailable() { echo "~Nothing answers at $1: set the service's address in Settings, on the Buddy tab\\.\$"; }

# 1. Set up from the panel's own button.
german="Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."
copy "$german"
click_tile
e2e_wait_text "$(unavailable 127.0.0.1:1)" 60 "Quorvelle Translate" || fail "the panel does not say why: $e2e_texts"
# Clicked once the panel has come to rest: a click while it still rises lands above the button.
e2e_until 30 e2e_still $px $py $pw $ph || fail "the panel did not come to rest"
e2e_click_named "Open Settings…" "Quorvelle Translate" || fail "no \"Open Settings…\" in the panel: $(panel_texts)"
e2e_await_window '^Quorvelle Settings$' || fail "\"Open Settings…\" opened no settings window"
settings=$win
read -r sx sy sw sh < <(e2e_geometry "$settings")
e2e_until 30 panel_gone || fail "the panel stayed open over the settings"
# Typed keys go where the X focus is: on a loaded machine a window maps well before it has it.
e2e_until 30 e2e_output_is "$settings" xdotool getwindowfocus || fail "the settings window did not take the keyboard"
address_has_keys() { [[ "$(e2e_focused "Quorvelle Settings")" == *$'\t'"Translation service address"* ]]; }
e2e_until 30 address_has_keys \
  || fail "the translation service's address does not have the keyboard: $(e2e_focused "Quorvelle Settings")"
e2e_locate_named "Translation service address" "Quorvelle Settings" \
  || fail "no address field: $(e2e_read_texts "Quorvelle Settings")"
[ "$ny" -ge "$sy" ] && [ $((ny + nh)) -le $((sy + sh)) ] \
  || fail "the address field (y $ny, height $nh) lies outside the window (y $sy, height $sh)"
xdotool key ctrl+a
xdotool type --delay 10 "$url"
xdotool key Return
e2e_wait_text "A translation service answers at $location." 60 "Quorvelle Settings" \
  || fail "Settings does not say the service answers: $e2e_texts"
mkdir -p "$shots"
"$grab" "$shots/translate-recover-e2e-settings.png" $sx $sy $sw $sh || fail "screenshot of the settings"
[ "$(asked "$work/service" "$german")" = 0 ] || fail "the clip reached the service before its address was set"

click_tile
await_request "$work/service" "$german"
e2e_wait_text "I took a long walk through the park this morning." 60 "Quorvelle Translate" \
  || fail "the reopened panel does not read the translation: $e2e_texts"
xdotool key Escape
e2e_until 30 panel_gone || fail "Escape left the panel open"

# 2. The service stopped at the address set; a new clip fails; the service started there again.
kill "$service_pid"
wait "$service_pid" 2>/dev/null || true
station="Wo ist der Bahnhof? Ich suche den Zug nach Hamburg."
copy "$station"
click_tile
e2e_wait_text "$(unavailable "$location")" 60 "Quorvelle Translate" || fail "the panel does not say the service is gone: $e2e_texts"
e2e_start_service "$work/service-again" url "$service" "${location#*:}" \
  || fail "the stand-in did not start again at $location: $(cat "$work/service-again")"
await_request "$work/service-again" "$station"
e2e_wait_text "Where is the station? I am looking for the train to Hamburg." 60 "Quorvelle Translate" \
  || fail "the open panel did not translate once the service came back: $e2e_texts"
"$grab" "$shots/translate-recover-e2e-back.png" $px $py $pw $ph || fail "screenshot of the panel"
xdotool key Escape
e2e_until 30 panel_gone || fail "Escape left the panel open"

# 3. An answer that cannot be read: Try Again sends the clip again.
garbage="garbage Ich habe heute Morgen einen langen Brief an meine Großmutter in Hamburg geschrieben."
copy "$garbage"
click_tile
await_request "$work/service-again" "$garbage"
e2e_wait_text "~cannot be read" 60 "Quorvelle Translate" || fail "no failure shown for the broken answer: $e2e_texts"
e2e_press_named "Try Again" "Quorvelle Translate" || fail "the failure offers no \"Try Again\": $(panel_texts)"
e2e_until 60 e2e_output_at_least 2 asked "$work/service-again" "$garbage" || fail "Try Again did not send the clip again"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/translate-recover-e2e-*.png)"
