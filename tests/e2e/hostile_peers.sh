#!/usr/bin/env bash
# usage: hostile_peers.sh <path to Quorvelle>
# No other program can hold the application. With its bar out and its tiles reading their
# services, each service the application calls is taken in turn by a hostile program
# (hostile_peer.py) that answers no call, sends the service's signal every 10 ms, then takes and
# lets go of the name a hundred times a second; meanwhile the main thread is asked over the
# single-instance socket without pause (bench/lib/instance-ping.py), and no wait for an answer may
# be longer than the limit (QUORVELLE_HOLD_LIMIT_MS, 1000 ms by default: a quiet machine stays under
# 200 ms, a peer waited on holds 2 s or more). Prints the longest hold of each peer. All the while
# an adb whose emulators' consoles never answer stands in the SDK: the simulators tile names them
# by their serials within its refresh, and once the application has quit none of its children is
# left, hung adb or not.
set -euo pipefail
app=$1
limit=${QUORVELLE_HOLD_LIMIT_MS:-1000}
here=$(dirname "$0")

source "$here/lib.sh"
source "$here/../../bench/lib/holds.sh"
e2e_begin
e2e_fail_logs=(peer "$work/peer.log" pings-tail "$work/pings-tail")

# The SDK's adb: three emulators, whose consoles hang with a child of their own.
mkdir -p "$work/sdk/platform-tools"
cat >"$work/sdk/platform-tools/adb" <<ADB
#!/bin/sh
case "\$*" in
devices) printf 'List of devices attached\nemulator-5554\tdevice\nemulator-5556\tdevice\nemulator-5558\tdevice\n' ;;
*) sleep 300 &
   echo \$\$ \$! >> "$work/adb-pids"
   wait ;;
esac
ADB
chmod +x "$work/sdk/platform-tools/adb"
export ANDROID_HOME=$work/sdk

# A system bus of the walk's own, for the system's services.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/system-bus" >"$work/system-dbus.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 test -S "$work/system-bus" || fail "no system bus"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus"

e2e_profile Peers c simulators nowPlaying power bluetooth wifi volumes weekNumber
e2e_display
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"
e2e_bar_window || fail "no bar window"
e2e_reveal_bar || fail "the bar did not come out"
holds_begin

# The simulators tile: the hung consoles are given up on and the emulators named by their serials.
e2e_wait_text "running" 60 "Quorvelle Bar" || fail "the simulators tile never listed the emulators: $e2e_texts"
grep -qF "emulator-5554" <<<"$e2e_texts" || fail "the emulators are not named by their serials: $e2e_texts"

# One line a service: bus, name, object path, interface, signal, its signature and its arguments.
peers=(
  "session|org.kde.StatusNotifierWatcher|/StatusNotifierWatcher|org.kde.StatusNotifierWatcher|StatusNotifierHostRegistered||[]"
  "session|org.freedesktop.Notifications|/org/freedesktop/Notifications|org.freedesktop.Notifications|NotificationClosed|uu|[1, 2]"
  "session|org.mpris.MediaPlayer2.hostile|/org/mpris/MediaPlayer2|org.freedesktop.DBus.Properties|PropertiesChanged|sa{sv}as|[\"org.mpris.MediaPlayer2.Player\", {}, [\"PlaybackStatus\"]]"
  "session|org.freedesktop.ScreenSaver|/org/freedesktop/ScreenSaver|org.freedesktop.ScreenSaver|ActiveChanged|b|[true]"
  "session|org.freedesktop.portal.Desktop|/org/freedesktop/portal/desktop|org.freedesktop.portal.Request|Response|ua{sv}|[0, {}]"
  "session|org.freedesktop.FileManager1|/org/freedesktop/FileManager1|org.freedesktop.FileManager1|Changed||[]"
  "system|org.freedesktop.UPower|/org/freedesktop/UPower|org.freedesktop.UPower|DeviceAdded|o|[\"/org/freedesktop/UPower/devices/battery_BAT9\"]"
  "system|org.freedesktop.UDisks2|/org/freedesktop/UDisks2|org.freedesktop.DBus.ObjectManager|InterfacesAdded|oa{sa{sv}}|[\"/org/freedesktop/UDisks2/drives/x\", {}]"
  "system|org.bluez|/|org.freedesktop.DBus.ObjectManager|InterfacesAdded|oa{sa{sv}}|[\"/org/bluez/hci9\", {}]"
  "system|org.freedesktop.NetworkManager|/org/freedesktop/NetworkManager|org.freedesktop.NetworkManager|StateChanged|u|[70]"
  "system|org.freedesktop.login1|/org/freedesktop/login1|org.freedesktop.login1.Manager|PrepareForSleep|b|[false]"
)
peer_done() { grep -qx done "$work/peer.log"; }
for row in "${peers[@]}"; do
  IFS='|' read -r bus name path interface signal signature arguments <<<"$row"
  address=$DBUS_SESSION_BUS_ADDRESS
  [ "$bus" = system ] && address=$DBUS_SYSTEM_BUS_ADDRESS
  holds_settle 500 2 120 || fail "the application did not settle before $name"
  from=$(now_ms)
  e2e_start_service "$work/peer.log" ready /usr/bin/python3 "$here/hostile_peer.py" "$address" "$name" "$path" \
    "$interface" "$signal" "$signature" "$arguments" 4 4 || fail "the hostile $name did not start"
  e2e_until 120 peer_done || fail "the hostile $name did not end"
  to=$(now_ms)
  longest=$(holds_longest "$from" "$to")
  echo "hostile $name: longest hold $longest ms"
  tail -n 20 "$work/pings" >"$work/pings-tail"
  [ "$longest" -le "$limit" ] || fail "a hostile $name held the main thread $longest ms ($(holds_at_least "$limit" "$from" "$to"))"
done

# Quit with the consoles still hanging: nothing the application started is left.
[ -s "$work/adb-pids" ] || fail "no console was asked for its name"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
gone() {
  local pid
  for pid in $(cat "$work/adb-pids"); do
    # Gone, or a zombie its new parent has yet to collect.
    if [ -e "/proc/$pid" ] && ! grep -q ') Z ' "/proc/$pid/stat" 2>/dev/null; then return 1; fi
  done
}
e2e_until 10 gone || fail "children left after quitting: $(ps -o pid,stat,args -p "$(tr ' ' '\n' <"$work/adb-pids" | paste -sd,)" || true)"
echo PASS
