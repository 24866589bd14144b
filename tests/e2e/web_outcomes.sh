#!/usr/bin/env bash
# usage: web_outcomes.sh <path to Quorvelle> <path to e2e_outcome_server> [outcome ...]
# Every web client of a fresh profile pointed at a stand-in service on the loopback that ends each
# request one way, an outcome at a time (a server error, not found, too many requests, unavailable,
# an empty answer, a close without an answer, a certificate no one trusts), read through the
# accessibility bus as a user on a bad network reads it:
# - the bar's tiles (weather, daily forecast, hourly, air quality, Hacker News, currency) each say
#   the outcome in the tiles' one wording, none still says "Loading" once every request has ended,
#   none words the outcome another way, and none says it tries again after an answer that is final;
# - the translate panel names what the service answered, keeps the editor, and neither offers
#   Settings nor says nothing answers: the service is there;
# - Ask Buddy's notice says the same as the answer to a question the model cannot take.
set -euo pipefail
app=$1
server=$2
shift 2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=("stand-in's requests" "$work/requests.log" "stand-in's output" "$work/server")

# One row an outcome: the stand-in's outcome, the tiles' words, what follows a service's name in a
# sentence, and whether a feed tries again by itself after it.
rows=(
  "500|Server error 500| had a server error (HTTP 500).|yes"
  "404|Not found 404| does not have what was asked for (HTTP 404).|no"
  "429|Rate limit 429| is asked too often (HTTP 429).|yes"
  "503|Unavailable 503| is not available for now (HTTP 503).|yes"
  "empty|Unreadable| sent an answer that cannot be read.|no"
  "close|No answer| closed the connection without answering.|yes"
  "untrusted|Cert refused|'s certificate was refused.|no"
)
# Every outcome's words on a tile: another outcome's words beside an outcome's are a second wording.
all_words='Offline|Timed out|Too large|Unreadable|No answer|Broke off|Redirect [0-9]|Not saved|Cert refused|Unchanged [0-9]|No address [0-9]|Denied [0-9]|Not found [0-9]|Rate limit [0-9]|Refused [0-9]|Unavailable [0-9]|Server error [0-9]|Unexpected [0-9]'

# The defaults every walk starts from (the welcome guide done), kept for each outcome's fresh start.
cp "$XDG_CONFIG_HOME/Pellandrine/defaults.json" "$work/defaults.json"

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"

bar_texts() { e2e_read_texts "Quorvelle Bar"; }
# Each tile has what became of its request: the words, once for each of the six tiles.
tiles_told() {
  e2e_texts=$(bar_texts)
  [ "$(grep -cF -- "$words" <<<"$e2e_texts")" -ge 6 ]
}
panel_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1 || true; }
panel_gone() { [ -z "$(panel_window "$1")" ]; }

for row in "${rows[@]}"; do
  IFS='|' read -r outcome words predicate again <<<"$row"
  [ $# -gt 0 ] && [[ " $* " != *" $outcome "* ]] && continue
  echo "--- $outcome"
  # A fresh profile: no cache of an earlier outcome's.
  rm -rf "$XDG_DATA_HOME/Pellandrine" "$XDG_CONFIG_HOME/Pellandrine" "$XDG_CACHE_HOME/Pellandrine"
  mkdir -p "$XDG_DATA_HOME/Pellandrine" "$XDG_CONFIG_HOME/Pellandrine"
  cp "$work/defaults.json" "$XDG_CONFIG_HOME/Pellandrine/defaults.json"
  e2e_start_service "$work/server" ready "$server" "$outcome" "$work/requests.log" \
    || fail "the stand-in did not start for $outcome: $(cat "$work/server")"
  address=$service_said
  server_pid=$service_pid
  location=${address#*://}
  for key in weatherForecastService weatherGeocodingService weatherAirQualityService hackerNewsService \
             hackerNewsWebsite currencyService translationService; do
    e2e_set_default "$key" string "\"$address\""
  done
  e2e_set_default assistantEndpoint string "\"$address/v1\""
  e2e_profile --no-trigger Outcomes f weather dailyForecast hourly airQuality hackerNews currency translate
  xdotool mousemove 960 400
  e2e_start_app "$app" || fail "$outcome: no instance socket"
  e2e_reveal_bar || fail "$outcome: the bar did not come out"

  # The tiles: within the clients' time-outs each says what became of its request.
  e2e_until 90 tiles_told || fail "$outcome: the tiles do not all say \"$words\": $e2e_texts"
  ! grep -q "Loading" <<<"$e2e_texts" || fail "$outcome: a tile still says it is loading: $e2e_texts"
  others=$(sed "s/$words//g" <<<"$e2e_texts" | grep -E -- "$all_words" || true)
  [ -z "$others" ] || fail "$outcome: the outcome is also worded otherwise: $others"
  if [ "$again" = no ]; then
    ! grep -q "Tries again" <<<"$e2e_texts" || fail "$outcome: a final answer is said to be tried again: $e2e_texts"
  fi

  # Translate: what the service answered, the editor kept, no way to Settings.
  e2e_click_named "Translate" "Quorvelle Bar" || fail "$outcome: no translate tile: $(bar_texts)"
  e2e_await_window '^Quorvelle Translate$' || fail "$outcome: no translate panel"
  e2e_wait_text "~The translation service${predicate//[().]/.}" 60 "Quorvelle Translate" \
    || fail "$outcome: the panel does not say what the service answered: $e2e_texts"
  grep -qF "Text to translate" <<<"$e2e_texts" || fail "$outcome: the editor is gone: $e2e_texts"
  ! grep -qE "Open Settings|Nothing answers|needs a translation service" <<<"$e2e_texts" \
    || fail "$outcome: the panel sends the user to set up a service that answered: $e2e_texts"
  # The keys of the user, who goes on typing: they land in the text, not on a button.
  panel=$win
  xdotool windowfocus --sync "$panel" 2>/dev/null || true
  e2e_until 60 e2e_output_is "$panel" xdotool getwindowfocus || fail "$outcome: the panel did not take the keyboard"
  xdotool type --delay 20 "Guten Tag "
  e2e_wait_text "9 characters" 30 "Quorvelle Translate" || fail "$outcome: the typed text is not in the editor: $e2e_texts"
  # Its translation fails as the languages did, in the same words.
  e2e_wait_text "~The translation service${predicate//[().]/.}" 60 "Quorvelle Translate" \
    || fail "$outcome: the failed translation is not told in the one wording: $e2e_texts"
  e2e_click_named "Close" "Quorvelle Translate" || fail "$outcome: no Close in the panel: $(e2e_read_texts "Quorvelle Translate")"
  e2e_until 30 panel_gone "Quorvelle Translate" || fail "$outcome: Close left the panel open"
  ! grep -q "Guten Tag" "$XDG_CONFIG_HOME/Pellandrine/defaults.json" || fail "$outcome: the typed text went into a setting"

  # Ask Buddy: its notice, and the answer to a question only a model could take, say the same.
  reason="The language model at $location$predicate"
  timeout 60 "$app" "pellandrine://assistant" >>"$work/second.log" 2>&1 || fail "$outcome: the second start failed"
  e2e_await_window '^Quorvelle Ask Buddy$' || fail "$outcome: no Ask Buddy panel"
  e2e_wait_text "$reason Simple commands still work." 60 "Quorvelle Ask Buddy" \
    || fail "$outcome: Ask Buddy's notice does not say what the server answered: $e2e_texts"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "$outcome: Ask Buddy did not take the keyboard"
  xdotool type --delay 20 "Good morning"
  xdotool key Return
  e2e_wait_text "~^[^	]*	${reason//[().]/.} Until then, try: " 60 "Quorvelle Ask Buddy" \
    || fail "$outcome: the answer does not say what the notice says: $e2e_texts"
  ! grep -q "not ready yet\|still loading" <<<"$e2e_texts" \
    || fail "$outcome: Ask Buddy words the server's answer otherwise: $e2e_texts"

  e2e_stop_app
  [ "$app_status" = 0 ] || fail "$outcome: exit status $app_status after SIGTERM"
  if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
    fail "$outcome: the views warned"
  fi
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  echo "$outcome: the tiles say \"$words\", the panels \"…$predicate\""
done
echo "PASS"
