#!/usr/bin/env bash
# usage: time_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with a profile of the time tiles (progress, screenshot, week, countdown,
# weekend, moon, flip and binary clocks, meeting planner) and a countdown title and planner cities in
# the defaults, reveals the bar from the bottom edge and grabs it. Checks from the outside that the
# bar comes up wide enough for all of them, that they read today's month, year, week and time, the
# countdown, the weekend, the moon and the planner's hours, that the application wrote no QML
# warning, and that it quits cleanly. A click on the screenshot tile asks the desktop's portal (a
# stand-in on the script's session bus) for an interactive screenshot, and the picture it hands back
# lands on the clipboard and in the clipboard history.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(portal "$work/portal-calls.log")

e2e_profile Time c monthProgress dayProgress yearProgress screenshot weekNumber countdown weekend moonPhase \
  flipClock binaryClock meetingPlanner
e2e_set_default countdownTitle string '"Launch"'
e2e_set_default meetingZones string '"Europe/Berlin,America/New_York"'

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
# The portal's picture: a part of the screen as it is now, 320 x 200.
"$grab" "$work/portal-shot.png" 0 0 320 200 || fail "no picture for the portal"
e2e_start_service "$work/portal.log" ready /usr/bin/python3 "$e2e_dir/screenshot_portal.py" "$work/portal-calls.log" \
  "$work/portal-shot.png" || fail "the stand-in portal did not start: $(cat "$work/portal.log")"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

e2e_bar_window || fail "no bar window"
mapped() { e2e_mapped "$bar"; }

xdotool mousemove 960 1079
e2e_await_mapped "$bar" 1 21 || fail "the bar did not show when the pointer reached the bottom edge"
xdotool mousemove 960 1040
# What the tiles read: this month, this year, this ISO week, the countdown's title and days, the
# weekend's time, the moon, the time of day and the planner's cities and common hours.
before=$(LC_ALL=C date +%H:%M)
e2e_wait_text "Launch" 60 "Quorvelle Bar" || fail "the countdown's title is not on the bar: $e2e_texts"
# The tiles fill in one by one: the reading checked is one where the last of them is in.
e2e_wait_text "~	Day [0-9]{1,3}%$" 60 "Quorvelle Bar" || fail "the day's progress is not read: $e2e_texts"
after=$(LC_ALL=C date +%H:%M)
tiles=$(cut -f2 <<<"$e2e_texts")
follows() { grep -A"${3:-1}" -xF -- "$1" <<<"$tiles" | tail -n+2 | paste -sd'|' | grep -qE -- "^$2\$"; }
follows "$(LC_ALL=C date +%B)" '[0-9]{1,3}%' || fail "the month's progress is not read: $e2e_texts"
grep -qE '^Day [0-9]{1,3}%$' <<<"$tiles" || fail "the day's progress is not read: $e2e_texts"
follows "$(date +%Y)" '[0-9]{1,3}%\|done' 2 || fail "the year's progress is not read: $e2e_texts"
follows Week "$(date +%-V)" || fail "the week is not $(date +%-V): $e2e_texts"
follows Launch '[0-9]+\|days?' 2 || fail "the countdown's days are not read: $e2e_texts"
# Before the weekend the time to it (days and hours, within a day hours and minutes, within the last
# hour minutes), during it whatever it says of the weekend.
if grep -qxF "Weekend in" <<<"$tiles"; then
  follows "Weekend in" '([0-9]+d [0-9]+h|[0-9]+h [0-9]+m|[0-9]+m)\|to go' 2 || fail "the time to the weekend is not read: $e2e_texts"
else
  grep -qi weekend <<<"$tiles" || fail "the weekend tile is not read: $e2e_texts"
fi
grep -qE '^(New Moon|Waxing Crescent|First Quarter|Waxing Gibbous|Full Moon|Waning Gibbous|Last Quarter|Third Quarter|Waning Crescent)$' <<<"$tiles" \
  || fail "no moon phase: $e2e_texts"
clock=$(grep -E '^[0-9]{1,2}:[0-9]{2}:[0-9]{2}$' <<<"$tiles" | head -n1)
[ "${clock%:*}" = "$before" ] || [ "${clock%:*}" = "$after" ] || [ "0${clock%:*}" = "$before" ] \
  || fail "the clock reads $clock between $before and $after: $e2e_texts"
follows "BER · NYC" '[0-9]{2}:[0-9]{2}–[0-9]{2}:[0-9]{2}' || fail "the planner's common hours are not read: $e2e_texts"
read -r bx by bw bh < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
# The tiles alone are 128 + 64 + 112 + 64 + 56 + 128 + 132 + 150 + 132 + 112 + 170 = 1248 wide.
[ "$bw" -ge 1248 ] || fail "the bar is $bw wide, too narrow for the eleven time tiles"
mkdir -p "$shots"
"$grab" "$shots/time-tiles-e2e.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

# The screenshot tile: one interactive request to the portal; its picture becomes the newest clip.
e2e_click_named "Shot" "Quorvelle Bar" || fail "no screenshot tile: $e2e_texts"
e2e_until 30 test -s "$work/portal-calls.log" || fail "the click asked the portal for nothing"
[ "$(cat "$work/portal-calls.log")" = "Screenshot interactive=true" ] || fail "the portal was asked: $(cat "$work/portal-calls.log")"
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
e2e_until 30 grep -q '"kind": "image"' "$library" || fail "the screenshot is not in the clipboard history: $(cat "$library" 2>/dev/null)"
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }
pictures=("$XDG_DATA_HOME"/Pellandrine/Clipboard/Images/*.png)
[ "$(png_size "${pictures[0]}")" = "320 200" ] || fail "the clip's picture is $(png_size "${pictures[0]}"), not the portal's 320 x 200"
grep -qx image/png < <(xclip -selection clipboard -t TARGETS -o 2>/dev/null) || fail "the clipboard holds no picture"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/time-tiles-e2e.png)"
