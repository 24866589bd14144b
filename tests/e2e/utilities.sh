#!/usr/bin/env bash
# usage: utilities.sh <path to Quorvelle> <path to screensaver_host> <path to e2e_screen_grab> <screenshot folder>
# The keep-awake and volume tiles of the real application, with a stand-in screen saver on a session
# bus of the test's own and a private sound server (a null output as the default, its socket in the
# test's folder). Checks from the outside: the first click on keep-awake inhibits the screen saver
# and the second hands the same cookie back, the tile reading each state; the volume tile reads a
# volume set elsewhere (as a screen reader reads it), and a click in the middle of its level bar
# sets the server's output to 50 % (read back with pactl), which the tile then reads; a volume
# pactl sets to 20 % reads exactly "20%".
set -euo pipefail
app=$1
host=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=("sound server" "$work/pulse.log" "screen saver" "$work/host.log" inhibits "$work/inhibits")

e2e_profile --no-trigger Utilities d keepAwake volume

e2e_sound_server "module-null-sink sink_name=out sink_properties=device.description=Test_Out" \
  || fail "the sound server did not start"
# Nothing reaches the machine's own system bus (logind is not there: keep-awake does without it).
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-system-bus
pactl set-default-sink out || fail "pactl could not reach the sound server"
# A quarter, which the sound server holds exactly (its volumes are in 65536ths).
pactl set-sink-volume out 25%
sink_volume() { pactl get-sink-volume out | head -n1; }

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
touch "$work/inhibits"
e2e_start_service "$work/host.log" ready "$host" "$work/inhibits" || fail "the stand-in screen saver did not start"

xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

# The bar at the bottom edge: keep-awake (64) and volume (196), 8 apart with 8 of padding, in a
# panel with margins of 48 across and 96 above.
e2e_reveal_bar 380x184 || fail "bar panel ${bw:-none}x${bh:-none}, expected 380x184"
awake_x=$((bx + 48 + 8))
volume_x=$((awake_x + 64 + 8))
top=$((by + 96 + 8))
middle=$((top + 28))
rest() { xdotool mousemove $((bx + 48 + 4)) $((top + 60)); }
rest

mkdir -p "$shots"
# A tile's picture, once it changed: grab_changed <before> <after> <x> <width>.
grab_changed() { e2e_grab_changed "$1" "$2" "$3" "$top" "$4" 56; }

# Keep-awake: off at first; a click inhibits, the tile turns on; a second click releases the cookie.
"$grab" "$work/awake-0.png" "$awake_x" "$top" 64 56 || fail "screenshot of the keep-awake tile"
cp "$work/awake-0.png" "$shots/utilities-e2e-keepawake-off.png"
e2e_wait_text "Can sleep" 60 "Quorvelle Bar" || fail "the keep-awake tile does not read off: $e2e_texts"
[ ! -s "$work/inhibits" ] || fail "inhibited before any click: $(cat "$work/inhibits")"
xdotool mousemove $((awake_x + 32)) "$middle" click 1
rest
e2e_until 60 grep -q '^Inhibit' "$work/inhibits" || true
[ "$(head -n1 "$work/inhibits")" = "$(printf 'Inhibit 1001\tQuorvelle\tQuorvelle Keep Awake')" ] \
  || fail "the first click did not inhibit: $(cat "$work/inhibits")"
e2e_wait_text_without "Awake" "Can sleep" 60 "Quorvelle Bar" || fail "the keep-awake tile does not read on: $e2e_texts"
grab_changed "$work/awake-0.png" "$work/awake-1.png" "$awake_x" 64 || fail "the keep-awake tile did not turn on"
cp "$work/awake-1.png" "$shots/utilities-e2e-keepawake-on.png"
xdotool mousemove $((awake_x + 32)) "$middle" click 1
rest
e2e_until 60 grep -q '^UnInhibit' "$work/inhibits" || true
grep -qx 'UnInhibit 1001' "$work/inhibits" || fail "the second click did not release the cookie: $(cat "$work/inhibits")"
e2e_wait_text_without "Can sleep" "^label	Awake$" 60 "Quorvelle Bar" || fail "the keep-awake tile does not read off again: $e2e_texts"
grab_changed "$work/awake-1.png" "$work/awake-2.png" "$awake_x" 64 || fail "the keep-awake tile did not turn off"
cmp -s "$work/awake-0.png" "$work/awake-2.png" || echo "note: the tile off again differs from the first picture"

# Volume: the tile reads the server's volume, and follows one set elsewhere within its refresh.
e2e_wait_text "25%" 60 "Quorvelle Bar" || fail "the volume tile does not read the server's 25 %: $e2e_texts"
"$grab" "$work/volume-0.png" "$volume_x" "$top" 196 56 || fail "screenshot of the volume tile"
cp "$work/volume-0.png" "$shots/utilities-e2e-volume-25.png"
pactl set-sink-volume out 75%
e2e_wait_text_without "75%" "^label	25%$" 60 "Quorvelle Bar" || fail "the volume tile did not follow the server to 75 %: $e2e_texts"
grab_changed "$work/volume-0.png" "$work/volume-1.png" "$volume_x" 196 || fail "the volume tile did not follow the server"
cp "$work/volume-1.png" "$shots/utilities-e2e-volume-75.png"
# 20 %, which the server holds as 13107/65536, a little under a fifth: the tile reads what pactl
# reads.
pactl set-sink-volume out 20%
sink_volume | grep -q ' 20% ' || fail "pactl does not read back 20 %: $(sink_volume)"
e2e_wait_text_without "20%" "^label	75%$" 60 "Quorvelle Bar" || fail "the volume tile does not read the server's 20 %: $e2e_texts"
grab_changed "$work/volume-1.png" "$work/volume-20.png" "$volume_x" 196 || fail "the volume tile did not follow the server to 20 %"

# A click at x = 64 on the level bar (128 wide, 54 in from the tile's left, 16 high, its middle 37
# below the tile's top) sets 50 %.
xdotool mousemove $((volume_x + 54 + 64)) $((top + 37)) click 1
rest
at_half() { sink_volume | grep -q ' 50% '; }
e2e_until 60 at_half || fail "the click did not set 50 %: $(sink_volume)"
e2e_wait_text_without "50%" "^label	20%$" 60 "Quorvelle Bar" || fail "the volume tile does not read 50 %: $e2e_texts"
grab_changed "$work/volume-20.png" "$work/volume-2.png" "$volume_x" 196 || fail "the volume tile did not show 50 %"
cp "$work/volume-2.png" "$shots/utilities-e2e-volume-50.png"
"$grab" "$shots/utilities-e2e-bar.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/utilities-e2e-*.png)"
