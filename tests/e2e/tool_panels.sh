#!/usr/bin/env bash
# usage: tool_panels.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the calculator and password tiles in the bar. A click on the
# calculator tile opens its panel in the widget settings; 12*3 typed and Return put "36" in the
# clipboard history. The password panel's Return copies a new password that never reaches the
# clipboard history's library file. No QML warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
# Buddy's notices are off: its evening summary would peek the bar and lay a bubble near the tiles.
e2e_set_default buddyLevel string '"off"'

e2e_profile Tools e calculator password
e2e_set_default currencyService string '"http://127.0.0.1:1"'
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# The two tiles (110, 128) 8 apart with 8 of padding, in a panel with margins of 48 across and 96
# above.
e2e_reveal_bar 358x184 || fail "the bar did not show at the bottom edge as 358x184 (${bw:-?}x${bh:-?})"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
mkdir -p "$shots"

# Waits for the settings popover and prints its window.
settings_window() {
  e2e_until 60 _e2e_find_window '^Quorvelle Widget Settings$' && echo "$win" || true
}

# Keys go where the focus is: on a loaded machine the popover shows well before it has it.
await_focus() {
  e2e_until 60 e2e_output_is "$1" xdotool getwindowfocus || fail "the settings popover did not take the keyboard focus"
}

xdotool mousemove $((left + 55)) $((top + 28)) click 1
popover=$(settings_window)
[ -n "$popover" ] || fail "the calculator tile opened no settings"
popover_size() {
  read -r px py pw ph < <(e2e_geometry "$popover")
  [ "$pw $ph" = "340 410" ]
}
e2e_until 60 popover_size || fail "calculator settings ${pw}x${ph}, expected 340x410"
await_focus "$popover"
xdotool type --delay 60 '12*3'
xdotool key Return
e2e_until 60 grep -qs '"text": "36"' "$library" || fail "Return in the calculator panel put no \"36\" in the clipboard history"
"$grab" "$shots/tool-panels-e2e-calculator.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the calculator panel"
e2e_wait_clipboard 36 || fail "the clipboard holds \"$e2e_clipboard\", not 36"
xdotool key Escape
settings_closed() { ! _e2e_find_window '^Quorvelle Widget Settings$'; }
e2e_until 60 settings_closed || fail "Escape did not close the calculator's settings"

# The password tile, away from its own copy button: its panel's Return copies a new password.
e2e_until 60 _e2e_edge_reveals || fail "the bar did not show at the bottom edge again"
_e2e_bar_settles || fail "the bar did not come to rest: $(e2e_geometry "$bar")"
xdotool mousemove $((left + 110 + 8 + 20)) $((top + 28)) click 1
popover=$(settings_window)
[ -n "$popover" ] || fail "the password tile opened no settings"
await_focus "$popover"
# The panel takes the keys once it is loaded, which is when its button can be read.
e2e_wait_text "Copy New Password" 60 "Quorvelle Widget Settings" || fail "the password panel did not load: $e2e_texts"
xdotool key Return
e2e_wait_clipboard "~.{20}" || fail "the clipboard holds \"$e2e_clipboard\", not a 20-character password"
password=$e2e_clipboard
# Several polls of the clipboard history later the password is still not in its library: a copy
# recorded would be within these two seconds (four looks of the watcher). A duration: the time given
# for something that must not happen.
sleep 2
[ -f "$library" ] || fail "no library file"
grep -qF -- "$password" "$library" && fail "the password reached the clipboard history's library file"
xdotool key Escape

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/tool-panels-e2e-calculator.png)"
