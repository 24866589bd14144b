#!/usr/bin/env bash
# usage: extra_panels.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The countdown tile of the real application opens its settings on a click; a title typed there is
# written to defaults.json at once, and the popover is grabbed. Checks that the application wrote no
# QML warning and quits cleanly. Then the alarm tile, in a second start: its settings open on a
# click beside the bell, and the switch and a snooze chip store their values at once.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/extra-panels-e2e-failure.png
e2e_fail_logs=(defaults "$XDG_CONFIG_HOME/Pellandrine/defaults.json")

e2e_profile --no-trigger Extras d countdown
# Whether a user default holds the value: stored <key> <value>.
stored() {
  [ "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' \
        "$XDG_CONFIG_HOME/Pellandrine/defaults.json" "$1" 2>/dev/null)" = "$2" ]
}

e2e_display compositor
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

# At the size its tile gives it: on a loaded machine the bar can stand still before the tile is made,
# and a click then meets nothing.
e2e_reveal_bar 240x184 || fail "the bar did not show at the bottom edge as 240x184 (${bw:-?}x${bh:-?})"
# The first tile's middle: the tiles start 48 + 8 in from the bar's left and 96 + 8 down.
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
xdotool mousemove $((left + 64)) $((top + 28)) click 1

e2e_await_window '^Quorvelle Widget Settings$' || fail "the countdown tile opened no settings"
[ "$ph" -ge 262 ] || fail "the popover is $ph high, less than the countdown's 262"

# Keys go where the focus is: on a loaded machine the popover shows well before it has it. Once it
# has, the click on the field and the keys after it reach the popover in turn.
e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "the countdown's settings did not take the keyboard focus"
# The title field: right-aligned in the title row, below the preview.
xdotool mousemove $((px + pw - 16 - 12 - 60)) $((py + 158)) click 1
xdotool key ctrl+a
xdotool type --delay 40 "Launch"
e2e_until 60 stored countdownTitle Launch || fail "the title typed in the countdown's settings was not written to defaults.json"
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/extra-panels-e2e-countdown.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the settings"

xdotool key Escape
xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|qml:|\.qml:[0-9]+|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi

# The alarm: a click on its tile beside the bell opens its settings; the switch stores "alarmOn"
# and a snooze chip "alarmSnooze", each at once.
cat >"$XDG_DATA_HOME/Pellandrine/profiles.json" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Extras", "items": [
  {"id": "d0000000-0000-4000-8000-000000000002", "widget": "alarm"}]}]
JSON
e2e_start_app "$app" || fail "no instance socket for the alarm"
e2e_reveal_bar 248x184 || fail "the bar with the alarm did not show as 248x184 (${bw:-?}x${bh:-?})"
xdotool mousemove $((bx + 48 + 8 + 24)) $((by + 96 + 8 + 28)) click 1
e2e_await_window '^Quorvelle Widget Settings$' || fail "the alarm tile opened no settings"
[ "$ph" -ge 292 ] || fail "the popover is $ph high, less than the alarm's 292"
# The switch at the right of the time card.
xdotool mousemove $((px + 295)) $((py + 93)) click 1
e2e_until 60 stored alarmOn True || fail "switching the alarm on did not store alarmOn"
# The last snooze chip, 15 minutes.
xdotool mousemove $((px + 149)) $((py + 220)) click 1
e2e_until 60 stored alarmSnooze 15 || fail "the 15 minutes chip did not store alarmSnooze"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.5
"$grab" "$shots/extra-panels-e2e-alarm.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the alarm's settings"
xdotool key Escape
xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM (alarm)"
echo "PASS (screenshots: $shots/extra-panels-e2e-countdown.png, $shots/extra-panels-e2e-alarm.png)"
