#!/usr/bin/env bash
# usage: panel_pickers.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The drop-down lists of the panels in the real application: the unit converter's two unit
# pickers, the currency panel's two currency pickers, the world clock's two city pickers and the
# meeting planner's three. Each list, opened by a click, must reach the screen (what the screen
# shows at the list's place is the list's own drawing, with its chosen row highlighted), and a
# click on one of its rows stores that entry. After each unit and currency choice the panel reads
# the amount converted anew (the figures worked out here, the rates from the stored ones of
# yesterday), and the tiles then read the last conversion. Then the quick note: pastes of 10 MB
# after the words typed leave the words and the paste's first bytes up to the file's megabyte, and
# the panel says what it left out; text typed in its panel just before the panel closes and the
# application ends (SIGTERM) is in the note's file.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/panel-pickers-e2e-failure.png
e2e_fail_logs=(defaults "$XDG_CONFIG_HOME/Pellandrine/defaults.json")
e2e_set_default buddyLevel string '"off"'
# No exchange-rate service answers (the address is written for sed).
e2e_set_default currencyService string '"http:\/\/127.0.0.1:1"'
e2e_set_default unitCategory string '"temperature"'
e2e_set_default unitFrom string '"°C"'
e2e_set_default unitTo string '"°F"'
e2e_set_default unitValue string '"300"'
e2e_set_default currencyFrom string '"USD"'
e2e_set_default currencyTo string '"EUR"'
e2e_set_default currencyAmount string '"100"'
# Rates of yesterday, so the pickers list four currencies while the service cannot be reached:
# euros in each.
gbp=0.85 jpy=160.5 usd=1.08
cat >"$XDG_DATA_HOME/Pellandrine/currency-rates.json" <<JSON
{"fetchedAt": "$(date -u -d yesterday +%FT%TZ)",
 "rates": {"base": "EUR", "date": "$(date -u -d yesterday +%F)", "rates": {"GBP": $gbp, "JPY": $jpy, "USD": $usd}}}
JSON
# A figure worked out here, written as the panels and tiles write it: figure <expression> <format>
# (a Python format: ".8g", eight significant digits without trailing zeros, as the unit panel
# shows; ",.2f", grouped with two decimals, as the currency panel does).
figure() { python3 -c "print(format($1, '$2'))"; }

e2e_profile Pickers e unitConverter currency quickNote worldClock meetingPlanner
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json

# The meeting planner's first city is the system's own zone.
export TZ=Europe/Paris

e2e_display compositor
# A session bus of our own, so the application's D-Bus services find one as on a desktop (and
# nothing reaches the desktop's bus).
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"
mkdir -p "$shots"

# The stored value of a user default, as its JSON text ("K" with its quotes).
stored() {
  python3 - "$defaults" "$1" <<'PY'
import json, sys
entry = json.load(open(sys.argv[1])).get(sys.argv[2])
print(json.dumps(entry["value"], ensure_ascii=False) if entry else "")
PY
}

# Opens the settings of the tile whose middle is at x (the bar must be out) and sets px py pw ph.
open_settings() {
  xdotool mousemove 960 1079
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  # The window stands in its place before its tiles have risen into it: on a busy machine the
  # rise can start late, and a click made meanwhile lands above the tile it aims at. Only the tiles'
  # strip is watched: a tooltip may open in the band of 96 above them.
  e2e_until 30 e2e_still "$bx" $((by + 96)) "$bw" $((bh - 96)) || fail "$2: the bar did not come to rest"
  xdotool mousemove "$1" $((by + 96 + 8 + 28)) click 1
  e2e_await_window '^Quorvelle Widget Settings$' || fail "$2: no settings after a click on its tile"
}

settings_gone() { local win; ! _e2e_find_window '^Quorvelle Widget Settings$'; }
close_settings() {
  xdotool key Escape
  e2e_until 60 settings_gone || fail "the settings did not close on Escape"
}

# Prints the visible window of ours, other than the popover and the bar, of the given width.
list_window() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null); do
    [ "$w" = "$popover" ] && continue
    [ "$(e2e_geometry "$w" | cut -d' ' -f3)" = "$1" ] && { echo "$w"; return 0; }
  done
  return 0
}

# Clicks the picker at (x, y), of width w, whose list holds `rows` entries; checks that the list
# reaches the screen with its chosen row highlighted; clicks row `pick` (from 0), which reads
# `text`, waits for the user default `key` to hold `want`, and reads `text` on the picker.
check_picker() {
  local name=$1 x=$2 y=$3 w=$4 rows=$5 pick=$6 text=$7 key=$8 want=$9
  xdotool mousemove "$x" "$y" click 1
  local list=""
  list_shown() { list=$(list_window "$w"); [ -n "$list" ]; }
  e2e_until 60 list_shown || fail "$name: no list window after a click on the picker"
  local lx ly lw lh
  list_sized() { read -r lx ly lw lh < <(e2e_geometry "$list"); [ "$lh" = $((rows * 24 + 10)) ]; }
  e2e_until 30 list_sized || fail "$name: the list is ${lw}x${lh}, not as high as its $rows rows"
  # Drawn and on top: the screen shows the list's own pixels, among them its highlighted row.
  local differing total highlighted=0
  list_drawn() {
    read -r differing total < <("$grab" --window-shows "$list" "$lx" "$ly")
    highlighted=$("$grab" --count-like "$lx" "$ly" "$lw" "$lh" 10 100 214 12)
    [ "$differing" -lt $((total / 20)) ] && [ "$highlighted" -ge $(((lw - 10) * 20)) ]
  }
  e2e_until 30 list_drawn || true
  "$grab" "$shots/panel-pickers-e2e-$name.png" "$px" "$py" "$pw" $((ly + lh - py > ph ? ly + lh - py : ph)) || true
  [ "$differing" -lt $((total / 20)) ] || fail "$name: the list is not on the screen ($differing of its $total pixels differ there)"
  [ "$highlighted" -ge $(((lw - 10) * 20)) ] || fail "$name: no highlighted row on the screen ($highlighted pixels)"
  xdotool mousemove $((lx + lw / 2)) $((ly + 5 + pick * 24 + 12)) click 1
  e2e_until 60 e2e_output_is "$want" stored "$key" || fail "$name: row $pick stored $key = $(stored "$key"), not $want"
  list_gone() { [ -z "$(list_window "$w")" ]; }
  e2e_until 30 list_gone || fail "$name: the list stayed open after the choice"
  e2e_wait_text "$text" 30 || fail "$name: the picker does not show the chosen \"$text\": $e2e_texts"
}

# Waits for the open panel to read the converted amount: reads_result <text> <what it converts>.
reads_result() {
  e2e_wait_text "$1" 30 "Quorvelle Widget Settings" || fail "the panel does not read $2 as \"$1\": $e2e_texts"
}

# Brings the bar out and waits until it reads each of the given texts (as e2e_wait_text takes
# them): tile_reads <text>...
tile_reads() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  local text
  for text in "$@"; do
    e2e_wait_text "$text" 30 "Quorvelle Bar" || fail "the bar does not read \"$text\": $e2e_texts"
  done
}

# The tiles (unit converter 120, currency 128, quick note 150, world clock 100, meeting planner
# 170) 8 apart after 8 of padding, in a panel with margins of 48 across.
e2e_reveal_bar || fail "the bar did not show at the bottom edge"
units_x=$((bx + 48 + 8 + 60))
currency_x=$((bx + 48 + 8 + 120 + 8 + 64))
note_x=$((bx + 48 + 8 + 120 + 8 + 128 + 8 + 75))
clock_x=$((bx + 48 + 8 + 120 + 8 + 128 + 8 + 150 + 8 + 50))
meeting_x=$((bx + 48 + 8 + 120 + 8 + 128 + 8 + 150 + 8 + 100 + 8 + 85))

open_settings "$units_x" "unit converter"
popover=$win
# The pickers are 76 wide at the right of the two wells, 12 in from the wells' edges, which are 16
# in from the card's; their middles 119 and 216 down the card.
reads_result "$(figure '300 * 9 / 5 + 32' .8g)" "300 °C in °F"
check_picker units-from $((px + pw - 16 - 12 - 38)) $((py + 119)) 76 3 2 K unitFrom '"K"'
reads_result "$(figure '(300 - 273.15) * 9 / 5 + 32' .8g)" "300 K in °F"
check_picker units-to $((px + pw - 16 - 12 - 38)) $((py + 216)) 76 3 0 °C unitTo '"°C"'
reads_result "$(figure '300 - 273.15' .8g)" "300 K in °C"
close_settings
# The tile: the category, the value in the unit it converts to, and what it converts.
tile_reads "Temp" "$(figure '300 - 273.15' .5g)" "°C" "300 K"

open_settings "$currency_x" "currency"
popover=$win
# The currency pickers are 80 wide, their middles 82 and 180 down the card.
reads_result "$(figure "100 / $usd" ,.2f)" "100 USD in EUR"
check_picker currency-from $((px + pw - 16 - 12 - 40)) $((py + 82)) 80 4 1 GBP currencyFrom '"GBP"'
reads_result "$(figure "100 / $gbp" ,.2f)" "100 GBP in EUR"
check_picker currency-to $((px + pw - 16 - 12 - 40)) $((py + 180)) 80 4 2 JPY currencyTo '"JPY"'
# The yen has no minor unit: its amounts carry no decimals.
reads_result "$(figure "100 / $gbp * $jpy" ,.0f)" "100 GBP in JPY"
close_settings
# The tile: one pound in yen to four significant digits, and the rates' day, as the stored ones.
tile_reads "GBP → JPY" "$(figure "1 / $gbp * $jpy" .4g)" "JPY" "~label	(Offline|ECB) · "

# The world clock's city pickers are 170 wide at the right of their rows (46 high, 10 apart), 12 in
# from the rows' edges; the panel's content starts 58 down the card. Its ten cities: Dubai is the
# seventh, Tokyo the ninth.
open_settings "$clock_x" "world clock"
popover=$win
check_picker clock-first $((px + pw - 16 - 12 - 85)) $((py + 58 + 23)) 170 10 6 Dubai worldClockZones '["Asia/Dubai", "Europe/London"]'
check_picker clock-second $((px + pw - 16 - 12 - 85)) $((py + 58 + 46 + 10 + 23)) 170 10 8 Tokyo worldClockZones '["Asia/Dubai", "Asia/Tokyo"]'
close_settings

# The meeting planner's city pickers are 180 wide in rows 38 high, 10 apart. Each lists the zone
# here first, then the sixteen other cities (San Francisco first); the third also "None" on top.
open_settings "$meeting_x" "meeting planner"
popover=$win
check_picker meeting-first $((px + pw - 16 - 12 - 90)) $((py + 58 + 19)) 180 17 1 'San Francisco' meetingZones '"America/Los_Angeles,America/New_York"'
check_picker meeting-third $((px + pw - 16 - 12 - 90)) $((py + 58 + 2 * 48 + 19)) 180 18 1 'Here (Paris)' meetingZones '"America/Los_Angeles,America/New_York,Europe/Paris"'
close_settings

# The quick note: typed into its panel, then the application ended at once.
open_settings "$note_x" "quick note"
e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "the quick note's panel did not take the keyboard"
xdotool type --delay 40 "first words"
note=$XDG_DATA_HOME/Pellandrine/QuickNote.txt
e2e_until 60 e2e_output_is "first words" cat "$note" || fail "the quick note was not saved as typed: \"$(cat "$note" 2>/dev/null)\""
# Pastes of 10 MB, of short lines and of one line, each after the words typed: the note takes what
# its file may hold (1 MiB), the words and the start of the paste, says what it left out, and the
# main loop goes on (the rest of the walk types into it). Each is pasted as soon as it is copied,
# while the clipboard history reads the same copy: xclip serves one such read at a time and drops
# a request that comes meanwhile, so the application must ask one after the other.
python3 -c 'import sys; sys.stdout.write("".join("line %07d\n" % i for i in range(800_000)))' >"$work/lines"
python3 -c 'import sys; sys.stdout.write("x" * 10_000_000)' >"$work/one-line"
for paste in lines one-line; do
  # Back once it holds the clipboard; it serves it until the next copy. (A reader of our own here
  # would take xclip's turn from the application's.)
  xclip -selection clipboard "$work/$paste"
  xdotool key ctrl+v
  # The file first: while the editor lays out the megabyte the application answers nobody, the
  # accessibility bus included (a line of a megabyte with nowhere to break takes Qt over a minute).
  e2e_until 240 e2e_output_is 1048576 stat -c %s "$note" \
    || fail "the note file holds $(stat -c %s "$note") bytes after the $paste paste, not 1 MiB"
  cmp -s "$note" <(printf 'first words'; head -c 1048565 "$work/$paste") \
    || fail "the note file does not hold the words and the start of the $paste paste"
  total=$(python3 -c "print('{:,}'.format($(stat -c %s "$work/$paste")).replace(',', ',?'))")
  # The notice is read once the editor has laid out the megabyte and answers the bus again: a few
  # seconds for the release build, a quarter of a minute under the sanitizers with full allocation
  # stacks, and minutes beside the whole suite on a busy machine.
  e2e_wait_text "~Pasted 1,?048,?565 of $total characters: the rest does not fit here\\." 420 "Quorvelle Widget Settings" \
    || fail "the quick note did not say what it left out of the $paste paste: $e2e_texts"
  # The note back to its words, all of it chosen and typed over.
  xdotool key ctrl+a
  xdotool type --delay 40 "first words"
  e2e_until 120 e2e_output_is "first words" cat "$note" || fail "the quick note was not typed over after the $paste paste"
done
# More typed, the panel closed (its Escape comes after the keys, so once the panel is gone the
# note has them) and the application ended at once, well inside the half second a save waits.
xdotool type --delay 20 " then more"
xdotool key Escape
e2e_until 60 settings_gone || fail "the quick note's panel did not close on Escape"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
[ "$(cat "$note")" = "first words then more" ] || fail "the quick note lost what was typed before the end: \"$(cat "$note")\""
echo "PASS (screenshots: $shots/panel-pickers-e2e-*.png)"
