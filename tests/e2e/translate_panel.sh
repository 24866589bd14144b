#!/usr/bin/env bash
# usage: translate_panel.sh <path to Quorvelle> <path to e2e_translation_service> <path to e2e_screen_grab> <screenshot folder> [software|default]
# The translate panel of the real application, opened from its tile on the bar, with a stand-in
# translation service on the loopback, read through the accessibility bus. The tile's tooltip
# goes with the click that opens the panel. Each language menu opens on a click on its title (the
# service is asked for its languages) and each language chosen there is the one the service is
# asked to translate with; the swap button swaps them; the close button closes the panel. Then a
# clip the service fails on, and a new clip: the new clip's panel never shows the old failure.
# With "default" the application draws with Qt's default renderer, as users run it, rather than
# the software one the other walks use.
set -euo pipefail
app=$1
service=$2
grab=$3
shots=$4
renderer=${5:-software}

source "$(dirname "$0")/lib.sh"
e2e_begin
[ "$renderer" = default ] && unset QT_QUICK_BACKEND
# The target language is chosen from the user's languages: English here.
export LANG=C.UTF-8 LANGUAGE=en
unset LC_ALL LC_MESSAGES
e2e_fail_logs=("service output" "$work/service" "accessibility log" "$work/a11y.log")
e2e_fail_shot="$shots/translate-panel-e2e-$renderer-failed.png"

e2e_start_service "$work/service" url "$service" || fail "the stand-in service did not start"
e2e_set_default translationService string "\"$service_said\""
e2e_profile --no-trigger Translate e keepAwake translate
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# Copies a text with xclip and waits until the clipboard history holds it.
copy() {
  printf '%s' "$1" | xclip -selection clipboard
  e2e_until 60 grep -qsF "$1" "$library" || fail "the clipboard history did not take \"$1\""
}
# How many times the service was asked for its languages.
language_requests() { grep -cx languages "$work/service" || true; }
# Waits until the service is asked this translation ("<source> <target> <text>").
await_request() {
  e2e_until 60 grep -qxF "translate $1" "$work/service" || fail "the service was not asked: translate $1"
}
panel_texts() { e2e_read_texts "Quorvelle Translate"; }
# Brings the bar out, rests the pointer on the translate tile and clicks it, as a person does.
click_tile() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  e2e_locate_named "Translate" "Quorvelle Bar" || fail "no translate tile on the bar: $(e2e_read_texts "Quorvelle Bar")"
  xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2))
  e2e_wait_text "$tip" 30 "Quorvelle Bar" || fail "no tooltip over the tile: $e2e_texts"
  xdotool click 1
  e2e_await_window '^Quorvelle Translate$' || fail "no translate panel after the click on the tile"
  panel=$win
}
# Clicks the named item of the panel (the middle of it, with the pointer) and chooses the entry of
# the menu that opens; the menu asks the service for its languages as it opens.
choose() { # <menu's title> <entry>
  local before
  before=$(language_requests)
  e2e_click_named "$1" "Quorvelle Translate" || fail "no \"$1\" in the panel: $(panel_texts)"
  e2e_until 30 e2e_output_at_least $((before + 1)) language_requests \
    || fail "a click on \"$1\" asked the service for no languages"
  e2e_menu_choose "$2" || fail "no \"$2\" in the menu of \"$1\": $e2e_menu"
}

tip="Translate the text on the clipboard"
german="Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."
copy "$german"
click_tile
await_request "auto en $german"
e2e_wait_text "I took a long walk through the park this morning." 60 "Quorvelle Translate" \
  || fail "no translation in the panel: $e2e_texts"
e2e_wait_text "Detect · German" 10 "Quorvelle Translate" || fail "German not recognised: $e2e_texts"
# The pointer still rests on the tile: its tooltip went with the click and stays away, though the
# translation took longer than the tooltip's delay.
e2e_until 30 eval '! e2e_read_texts "Quorvelle Bar" | grep -qF "$tip"' \
  || fail "the tile's tooltip stayed under the panel"
e2e_read_texts "Quorvelle Bar" | grep -qF "$tip" && fail "the tile's tooltip came back under the panel"
mkdir -p "$shots"
"$grab" "$shots/translate-panel-e2e-$renderer-opened.png" $px $py $pw $ph || fail "screenshot of the panel"

# Every language from its menu, in the panel's top band: the target, then the source.
choose "English" "French"
await_request "auto fr $german"
e2e_wait_text "French" 30 "Quorvelle Translate" || fail "the target menu does not read French: $e2e_texts"
choose "Detect · German" "German"
await_request "de fr $german"
e2e_wait_text "[fr] $german" 30 "Quorvelle Translate" || fail "no French translation shown: $e2e_texts"

# Swap: the translation becomes the text, French its language and German the target.
e2e_click_named "Swap languages" "Quorvelle Translate" || fail "no swap button: $(panel_texts)"
await_request "fr de [fr] $german"
e2e_wait_text "[de] [fr] $german" 30 "Quorvelle Translate" || fail "no translation after the swap: $e2e_texts"
"$grab" "$shots/translate-panel-e2e-$renderer-swapped.png" $px $py $pw $ph || fail "screenshot of the swap"

# Back to English and to detection, from the same menus.
choose "German" "English"
await_request "fr en [fr] $german"
choose "French" "Detect Language"
await_request "auto en [fr] $german"
e2e_wait_text "Detect · German" 30 "Quorvelle Translate" || fail "the source menu does not read detection: $e2e_texts"

e2e_click_named "Close" "Quorvelle Translate" || fail "no close button: $(panel_texts)"
e2e_await_mapped "$panel" 0 30 || fail "the close button left the panel open"

# A clip the service fails on, closed with its failure showing; then a new clip.
garbage="garbage Ich habe heute Morgen einen langen Brief an meine Großmutter in Hamburg geschrieben."
copy "$garbage"
click_tile
await_request "auto en $garbage"
failure="The translation service sent an answer that cannot be read."
e2e_wait_text "$failure" 60 "Quorvelle Translate" || fail "no failure shown for the broken answer: $e2e_texts"
xdotool key Escape
e2e_await_mapped "$panel" 0 30 || fail "Escape left the panel open"

station="Wo ist der Bahnhof? Ich suche den Zug nach Hamburg."
copy "$station"
e2e_watch_texts "$work/reopened" "Quorvelle Translate"
click_tile
await_request "auto en $station"
e2e_wait_text "Where is the station? I am looking for the train to Hamburg." 60 "Quorvelle Translate" \
  || fail "no translation of the new clip: $e2e_texts"
# The watch reads in its own time: on a busy machine its last reading may still be under way.
e2e_until 60 grep -qF "Where is the station?" "$work/reopened" || fail "the watch read nothing of the reopened panel"
kill "$e2e_watch_pid" 2>/dev/null || true
grep -qF "$failure" "$work/reopened" && fail "the new clip's panel showed the last clip's failure \"$failure\""

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (renderer $renderer; screenshots: $shots/translate-panel-e2e-$renderer-*.png)"
