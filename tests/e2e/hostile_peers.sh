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
# left, hung adb or not. Then status-item watchers that answer once and stop, or answer late: see
# below.
set -euo pipefail
app=$1
limit=${QUORVELLE_HOLD_LIMIT_MS:-1000}
here=$(dirname "$0")

source "$here/lib.sh"
source "$here/../../bench/lib/holds.sh"
e2e_begin
e2e_fail_logs=(peer "$work/peer.log" watcher "$work/watcher.log" pings-tail "$work/pings-tail")

# The SDK's adb: three emulators, whose consoles hang with a child of their own.
e2e_hung_adb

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

# Status-item watchers that hold on: one answers the first call and then nothing, one answers every
# call 1.9 s late (a desktop shell busy at login, there before the application starts). Neither
# holds the main thread over the limit (QUORVELLE_WATCHER_HOLD_LIMIT_MS, 200 ms by default); while
# no panel has taken the item, the bar's menu carries the status commands; and a SIGTERM meanwhile
# ends the application within 2 s, the orderly way (status 0), with the consoles still hanging
# the first time: nothing the application started is left.
watcher_limit=${QUORVELLE_WATCHER_HOLD_LIMIT_MS:-200}
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
gone() {
  local pid
  for pid in $(cat "$work/adb-pids"); do
    # Gone, or a zombie its new parent has yet to collect.
    if [ -e "/proc/$pid" ] && ! grep -q ') Z ' "/proc/$pid/stat" 2>/dev/null; then return 1; fi
  done
}
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
watcher_answered() { [ "$(grep -c "^$1" "$work/watcher.log")" -ge "$2" ]; }
# The orderly end is done once the instance socket is gone (it goes last, after every save); the
# sanitizers' own work at exit comes after it, and is not counted.
terminate_within() {
  local from status
  from=$(now_ms)
  kill -TERM "$app_pid"
  while [ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && [ $(($(now_ms) - from)) -lt 30000 ]; do sleep 0.05; done
  quit_ms=$(($(now_ms) - from))
  while kill -0 "$app_pid" 2>/dev/null && [ $(($(now_ms) - from)) -lt 60000 ]; do sleep 0.1; done
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  echo "$1: ended $quit_ms ms after SIGTERM, status $status"
  [ "$status" = 0 ] || fail "$1: the application ended with $status after SIGTERM: $(tail -n3 "$work/app.log")"
  [ "$quit_ms" -le 2000 ] || fail "$1: the application took $quit_ms ms to end after SIGTERM"
}

[ -s "$work/adb-pids" ] || fail "no console was asked for its name"
holds_settle 500 2 120 || fail "the application did not settle before the stalling watcher"
from=$(now_ms)
e2e_start_service "$work/watcher.log" ready /usr/bin/python3 "$here/slow_watcher.py" "$DBUS_SESSION_BUS_ADDRESS" first 1 \
  || fail "the stalling watcher did not start"
watcher_pid=$service_pid
e2e_until 30 watcher_answered dropped 1 || fail "the application asked the stalling watcher nothing more: $(cat "$work/watcher.log")"
# Where a question waited on would hold the main thread: two seconds after it was left unanswered.
sleep 2
to=$(now_ms)
longest=$(holds_longest "$from" "$to")
echo "stalling watcher: longest hold $longest ms"
[ "$longest" -le "$watcher_limit" ] || fail "a stalling watcher held the main thread $longest ms ($(holds_at_least "$watcher_limit" "$from" "$to"))"
e2e_reveal_bar || fail "the bar did not come out beside the stalling watcher"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Settings…" || fail "no \"Settings…\" in the bar's menu beside a watcher that took no item: $e2e_menu"
e2e_await_window '^Quorvelle Settings$' || fail "\"Settings…\" in the bar's menu opened no settings"
settings_gone() { [ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Settings$' 2>/dev/null || true)" ]; }
e2e_until 30 has_keyboard "$win" || fail "the settings did not take the keyboard"
xdotool key --clearmodifiers Escape
e2e_until 30 settings_gone || fail "Escape did not close the settings"
# Quit with the consoles still hanging.
terminate_within "stalling watcher"
e2e_until 10 gone || fail "children left after quitting: $(ps -o pid,stat,args -p "$(tr ' ' '\n' <"$work/adb-pids" | paste -sd,)" || true)"
kill "$watcher_pid"
wait "$watcher_pid" 2>/dev/null || true

# The late watcher comes once the application has settled again after its start.
e2e_start_app "$app" || fail "no instance socket for the late watcher"
e2e_bar_window || fail "no bar window for the late watcher"
holds_begin
holds_settle 500 2 120 || fail "the application did not settle before the late watcher"
: >"$work/watcher.log"
from=$(now_ms)
e2e_start_service "$work/watcher.log" ready /usr/bin/python3 "$here/slow_watcher.py" "$DBUS_SESSION_BUS_ADDRESS" late 1.9 \
  || fail "the late watcher did not start"
# The item registered and the panel asked for, each answered late.
e2e_until 60 watcher_answered "answered RegisterStatusNotifierItem" 1 || fail "the item was never registered: $(cat "$work/watcher.log")"
e2e_until 60 watcher_answered "answered Get" 1 || fail "the watcher's panel was never asked for: $(cat "$work/watcher.log")"
# Where anything that follows the answers and waits on the watcher would hold the main thread: two
# more of its late answers.
sleep 4
to=$(now_ms)
longest=$(holds_longest "$from" "$to")
echo "late watcher: longest hold $longest ms"
[ "$longest" -le "$watcher_limit" ] || fail "a late watcher held the main thread $longest ms ($(holds_at_least "$watcher_limit" "$from" "$to"))"
terminate_within "late watcher"
echo PASS
