#!/usr/bin/env bash
# usage: welcome.sh <path to Quorvelle> <path to notification_host> <path to e2e_screen_grab> <screenshot folder>
# The welcome guide of the real application in a fresh home: it opens by itself a moment after
# launch; with a stand-in notification service on the test's own session bus its Notifications row
# is done, and without one (at the next showing) it is not (each row's name and checked state, as a
# screen reader reads them); the guide reads its title and rows as a screen reader reads them; Return stores
# "welcomeDone" and closes it; a relaunch leaves it closed, and the "welcome" link opens it.
set -euo pipefail
app=$1
host=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/welcome-e2e-failure.png
# A first launch: nothing says the guide was seen.
closed='{"kind": "string", "value": "http://127.0.0.1:1"}'
printf '{"weatherForecastService": %s, "weatherGeocodingService": %s, "weatherAirQualityService": %s}\n' \
  "$closed" "$closed" "$closed" >"$XDG_CONFIG_HOME/Pellandrine/defaults.json"
e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"

touch "$work/notices"
e2e_start_service "$work/host.log" ready "$host" "$work/notices" || fail "the stand-in notification service did not start: $(cat "$work/host.log")"
host_pid=$service_pid

defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
stored() { python3 -c 'import json,sys; e=json.load(open(sys.argv[1])).get(sys.argv[2], {}); print(e.get("kind", ""), e.get("value", ""))' "$defaults" "$1"; }
guide_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Welcome$' 2>/dev/null | head -n1 || true; }
guide_shown() { window=$(guide_window); [ -n "$window" ]; }
guide_gone() { [ -z "$(guide_window)" ]; }
await_guide() { e2e_until 60 guide_shown; }
await_no_guide() { e2e_until 60 guide_gone; }
# The guide's title and its rows' names, as a screen reader reads them.
guide_reads() {
  e2e_texts=$(e2e_read_texts "Quorvelle Welcome")
  [ "$(cut -f2 <<<"$e2e_texts" | grep -xE 'Welcome to Quorvelle|The bar|Clipboard|Notifications|Calendar|Get Started' | sort -u | paste -sd'|')" \
    = "Calendar|Clipboard|Get Started|Notifications|The bar|Welcome to Quorvelle" ]
}
# A row's state as a screen reader announces it: its name ("Notifications, done" or "Notifications,
# not done yet") and its checked state, which must agree: row_reads <row> done|"not done yet".
row_reads() {
  local name="$1, $2" checked=true
  [ "$2" = done ] || checked=false
  e2e_wait_text "$name" 60 "Quorvelle Welcome" || return 1
  e2e_until 60 e2e_output_is "$checked" e2e_checked "$name" "Quorvelle Welcome"
}
settled_shot() {
  # The guide's fade-in and the rows' marks, drawn as they come, before the picture.
  sleep 1.5
  local x y w h
  read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
  mkdir -p "$shots"
  "$grab" "$shots/$1.png" "$x" "$y" "$w" "$h" || fail "screenshot $1"
}

start=$(date +%s.%N)
e2e_start_app "$app" || fail "no instance socket"
await_guide || fail "the welcome guide did not open by itself"
echo "the guide was on screen $(python3 -c "import sys,time; print(round(time.time() - float(sys.argv[1]), 2))" "$start") s after the start"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "480x500" ] || fail "the guide's window is $size"
e2e_until 60 guide_reads || fail "the guide does not read its title and rows: $e2e_texts"
row_reads Notifications done || fail "the Notifications row does not read done with a service: $e2e_texts; checked $(e2e_checked "Notifications, done" "Quorvelle Welcome")"
settled_shot welcome-e2e-with-service

# The service goes; the guide, closed and opened again, asks afresh.
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true
timeout 60 "$app" "pellandrine://welcome" >"$work/second.log" 2>&1 || fail "the second start failed"
await_no_guide || fail "the link did not close the guide"
timeout 60 "$app" "pellandrine://welcome" >>"$work/second.log" 2>&1 || fail "the third start failed"
await_guide || fail "the link did not open the guide again"
row_reads Notifications "not done yet" || fail "the Notifications row does not read not done without a service: $e2e_texts; checked $(e2e_checked "Notifications, not done yet" "Quorvelle Welcome")"
# Not done comes with its reason and a way to ask again.
e2e_wait_text "~No notification service is running on this desktop" 30 "Quorvelle Welcome" \
  || fail "the Notifications row does not say why it is not done: $e2e_texts"
grep -qxF "push button	Check Again" <<<"$e2e_texts" || fail "the Notifications row offers nothing to press: $e2e_texts"
settled_shot welcome-e2e-without-service

[ "$(stored welcomeDone)" = " " ] || fail "welcomeDone was stored before Get Started: $(stored welcomeDone)"
# Opened again, the guide has the keyboard on "Get Started", as a screen reader hears; Tab moves
# it on and Shift+Tab brings it back.
focus_on() { e2e_output_is "push button	$1" e2e_focused "Quorvelle Welcome"; }
e2e_until 60 focus_on "Get Started" || fail "the reopened guide's focus is on: $(e2e_focused "Quorvelle Welcome")"
xdotool key Tab
moved() { ! focus_on "Get Started" && [ -n "$(e2e_focused "Quorvelle Welcome")" ]; }
e2e_until 60 moved || fail "Tab did not move the guide's focus: $(e2e_focused "Quorvelle Welcome")"
xdotool key shift+Tab
e2e_until 60 focus_on "Get Started" || fail "Shift+Tab did not bring the focus back: $(e2e_focused "Quorvelle Welcome")"
# Return goes to "Get Started".
xdotool key Return
e2e_until 60 e2e_output_is "bool True" stored welcomeDone || fail "Return stored '$(stored welcomeDone)'"
await_no_guide || fail "Return did not close the guide"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"

# The next launch leaves the guide closed; the link still opens it. A first launch's guide opens
# 0.6 s after the start-up's last step: that step written (the start-up's trace on), the guide is
# given five times as long to come.
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket at the relaunch"
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the relaunch did not finish its start-up"
sleep 3
[ -z "$(guide_window)" ] || fail "the guide opened again after Get Started"
timeout 60 "$app" "pellandrine://welcome" >"$work/second.log" 2>&1 || fail "the link's start failed"
await_guide || fail "the link did not open the guide after Get Started"
# Opened again, Escape closes it.
e2e_until 60 e2e_output_is "$window" xdotool getwindowfocus || fail "the reopened guide did not take the keyboard"
xdotool key Escape
await_no_guide || fail "Escape did not close the reopened guide"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
echo "PASS"
