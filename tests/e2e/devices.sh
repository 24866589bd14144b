#!/usr/bin/env bash
# usage: devices.sh <path to Quorvelle> <path to e2e_device_services> <path to e2e_screen_grab> <screenshot folder>
# The battery-health, power, Bluetooth, Wi-Fi and volumes tiles on the real application, with
# stand-in UPower, BlueZ, NetworkManager and UDisks2 on a system bus of the test's own: the bar
# reads their values; the first drive's name opens it in Files (through the desktop's opener, a
# stand-in xdg-open on PATH that writes down what it was given); ejecting the first drive goes
# through UDisks2, shows the toast's words and then the next drive alone.
set -euo pipefail
app=$1
services=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(services "$work/services.log" calls "$work/calls.log")
mkdir -p "$work/media/Backup" "$work/media/Samsung T7"
e2e_stand_in_opener

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/system-bus" >"$work/system-dbus.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 test -S "$work/system-bus" || fail "no system bus"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus"
: >"$work/calls.log"
e2e_start_service "$work/services.log" ready "$services" "$DBUS_SYSTEM_BUS_ADDRESS" "$work/calls.log" \
  "$work/media/Backup" "$work/media/Samsung T7" || fail "the stand-in services did not start"

e2e_profile --no-trigger Devices c batteryHealth power bluetooth wifi volumes

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
e2e_bar_window || fail "no bar window"

xdotool mousemove 960 1079
e2e_await_mapped "$bar" 1 21 || fail "the bar did not show at the edge"
xdotool mousemove 960 1064
# The tiles read the stand-ins as soon as they are out; the drives' list comes within 20 s. What
# the bar then reads, tile by tile: the battery's health and cycles, its charge and the time left,
# the two connected Bluetooth devices, the Wi-Fi network and its signal, the two drives.
e2e_wait_text "Volumes · 2" 60 "Quorvelle Bar" || fail "the volumes tile does not list two drives: $e2e_texts"
e2e_wait_text "1:05 left" 30 "Quorvelle Bar" || fail "the power tile does not read the time left: $e2e_texts"
bar_texts=$(cut -f2 <<<"$e2e_texts")
for line in "Battery · Normal" "91%" "246 cycles" "On battery" "Headphones, Keyboard" "Wi-Fi · Excellent" \
            "-52 dBm · SNR 0 dB" "Backup" "Eject Backup"; do
  grep -qxF -- "$line" <<<"$bar_texts" || fail "the bar does not read \"$line\": $e2e_texts"
done
[ "$(grep -A1 -xF "On battery" <<<"$bar_texts" | tail -n1)" = 20 ] || fail "the charge is not 20 %: $e2e_texts"
[ "$(grep -A1 -xF "Bluetooth" <<<"$bar_texts" | tail -n1)" = 2 ] || fail "not two Bluetooth devices: $e2e_texts"
[ "$(grep -A1 -xF "Wi-Fi · Excellent" <<<"$bar_texts" | tail -n1)" = Home ] || fail "not the Home network: $e2e_texts"
# The drive's free space is the text after its name (its Open button comes between).
grep -v "^push button	" <<<"$e2e_texts" | cut -f2 | grep -A1 -xF "Backup" | tail -n1 \
  | grep -qE '^[0-9.]+ [KMGT]?B free of [0-9.]+ [KMGT]?B$' \
  || fail "no free space under the first drive: $e2e_texts"
mkdir -p "$shots"
read -r bx by bw bh <<<"$(e2e_geometry "$bar")"
"$grab" "$shots/devices-e2e-bar.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

# The first drive's name: its tooltip says where a click takes it, and the click opens its folder.
e2e_click_named "Backup" "Quorvelle Bar" || fail "the first drive's name is not on the bar"
e2e_wait_text "Open Backup in Files" 30 "Quorvelle Bar" || fail "no tooltip \"Open Backup in Files\": $e2e_texts"
e2e_until 30 test -s "$work/opened.log" || fail "the click on the drive's name opened nothing"
[ "$(cat "$work/opened.log")" = "file://$work/media/Backup" ] || fail "the opener got $(cat "$work/opened.log")"
xdotool mousemove 960 1064

# The eject button: the last tile (170 wide, 8 in from the bar's right end of a 824-point bar)
# centres its 144 points of content, so the button's centre is 36 in from the bar's end; the
# tiles' middle is 53 above the panel's bottom.
read -r px py pw ph <<<"$(e2e_geometry "$bar")"
eject_x=$(( px + pw / 2 + 824 / 2 - 36 ))
eject_y=$(( py + ph - 53 ))
# The toast stays 1.4 s: its words are read from the moment of the click.
e2e_watch_texts "$work/toast-readings" "Quorvelle Toast"
xdotool mousemove "$eject_x" "$eject_y" click 1
e2e_until 60 grep -q " Eject$" "$work/calls.log" || true
grep -q "sdb Unmount" "$work/calls.log" || fail "no Unmount of the first drive (clicked at $eject_x,$eject_y)"
grep -q "drive0 Eject" "$work/calls.log" || fail "no Eject of the first drive"
toast=""
toast_shown() {
  toast=$(for w in $(xdotool search --all --pid "$app_pid" --onlyvisible --name '' 2>/dev/null); do
            [ "$(e2e_geometry "$w" | cut -d' ' -f3-4)" = "420 90" ] && echo "$w"; done | head -n1 || true)
  [ -n "$toast" ]
}
e2e_until 60 toast_shown || fail "no toast after the eject"
e2e_until 30 grep -qxF "label	Ejected Backup" "$work/toast-readings" \
  || fail "the toast did not read Ejected Backup: $(sort -u "$work/toast-readings")"
kill "$e2e_watch_pid"
grep -A1 -xF "label	Ejected Backup" "$work/toast-readings" | grep -qxF "label	You can unplug it now" \
  || fail "the toast did not say it can be unplugged: $(sort -u "$work/toast-readings")"
"$grab" "$shots/devices-e2e-toast.png" 750 0 420 110 || fail "screenshot of the toast"
# The list after the eject: the second drive alone.
e2e_wait_text "Eject Samsung T7" 60 "Quorvelle Bar" || fail "the next drive did not take the first one's place: $e2e_texts"
bar_texts=$(cut -f2 <<<"$e2e_texts")
grep -qxF "Volumes" <<<"$bar_texts" && grep -qxF "Samsung T7" <<<"$bar_texts" || fail "the volumes tile reads: $e2e_texts"
! grep -qE "^(Backup|Eject Backup)$" <<<"$bar_texts" || fail "the ejected drive is still listed: $e2e_texts"
"$grab" "$shots/devices-e2e-after-eject.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar after the eject"

xdotool mousemove 960 300
e2e_await_mapped "$bar" 0 60 || fail "the bar did not hide after the pointer left"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/devices-e2e-*.png)"
