#!/usr/bin/env bash
# usage: time_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with a profile of the time tiles (progress, screenshot, week, countdown,
# weekend, moon, flip and binary clocks, meeting planner) and a countdown title and planner cities in
# the defaults, reveals the bar from the bottom edge and grabs it. Checks from the outside that the
# bar comes up wide enough for all of them, that the application wrote no QML warning, and that
# it quits cleanly.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
e2e_begin

kinds="monthProgress dayProgress yearProgress screenshot weekNumber countdown weekend moonPhase flipClock binaryClock meetingPlanner"
items=""
n=1
for kind in $kinds; do
  [ -n "$items" ] && items="$items,"
  items="$items {\"id\": \"c0000000-0000-4000-8000-0000000000$(printf %02d $n)\", \"widget\": \"$kind\"}"
  n=$((n + 1))
done
echo "[{\"id\": \"11111111-1111-4111-8111-111111111111\", \"name\": \"Time\", \"trigger\": \"external\", \"items\": [$items]}]" \
  >"$XDG_DATA_HOME/Pellandrine/profiles.json"
closed='{"kind": "string", "value": "http://127.0.0.1:1"}'
cat >"$XDG_CONFIG_HOME/Pellandrine/defaults.json" <<JSON
{"welcomeDone": {"kind": "bool", "value": true}, "buddyAdded": {"kind": "bool", "value": true}, "weatherForecastService": $closed, "weatherGeocodingService": $closed, "weatherAirQualityService": $closed,
 "countdownTitle": {"kind": "string", "value": "Launch"},
 "meetingZones": {"kind": "string", "value": "Europe/Berlin,America/New_York"}}
JSON

e2e_display compositor
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

e2e_bar_window || fail "no bar window"
mapped() { xwininfo -id "$bar" | grep -q "Map State: IsViewable"; }

xdotool mousemove 960 1079
for _ in $(seq 200); do mapped && break; sleep 0.1; done
mapped || fail "the bar did not show when the pointer reached the bottom edge"
xdotool mousemove 960 1040
sleep 1.5
read -r bx by bw bh < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
# The tiles alone are 128 + 64 + 112 + 64 + 56 + 128 + 132 + 150 + 132 + 112 + 170 = 1248 wide.
[ "$bw" -ge 1248 ] || fail "the bar is $bw wide, too narrow for the eleven time tiles"
mkdir -p "$shots"
"$grab" "$shots/time-tiles-e2e.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/time-tiles-e2e.png)"
