#!/usr/bin/env bash
# usage: month_alarm.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the alarm and month-calendar tiles in the bar, the alarm off, and a
# local calendar (.ics) with events on two days of this month, in a locale whose weeks begin on
# Sunday. Checks from the outside: the month tile dots the two event days and no other, as a
# screen reader hears them, and a click on the bell switches the alarm on in the stored defaults
# without opening the widget's settings. The application's clocks run three times faster
# (libfaketime), and once the bar has gone the clock is set forward to a little before the alarm's
# time: the hidden bar comes out by itself with the alarm ringing, "Snooze 1 minute" quiets it
# until the next minute, when it rings again, and "Stop" ends it for the day.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Time d alarm monthCalendar
defaults="$XDG_CONFIG_HOME/Pellandrine/defaults.json"
e2e_set_default alarmOn bool false
# The alarm half an hour ahead, far enough for everything before the ring on a loaded machine at
# three times the pace; the clock is then moved to it. The application keeps UTC.
rate=3
alarm=$(( ($(date +%s) + 1800) / 60 * 60 + 60 ))
alarm_hm=$(date -u -d "@$alarm" +%H:%M)
e2e_set_default alarmHour integer "$((10#${alarm_hm%:*}))"
e2e_set_default alarmMinute integer "$((10#${alarm_hm#*:}))"
# The ringing alarm reads its time as the clock beside it does: en_US writes "2:24 AM".
alarm_shown=$(LC_ALL=C date -u -d "@$alarm" +'%-I:%M %p')
e2e_set_default alarmSnooze integer 1
# Nothing else brings the bar out when the clock moves on: neither Buddy's notices (a busy processor
# on a loaded machine) nor the bar's own peeks for what comes due (the glass of water the move
# passes). The alarm's peek comes whatever that setting says.
e2e_set_default buddyLevel string '"off"'
e2e_set_default barPeeksForContext bool false
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' "$defaults" "$1"; }

# Two event days and a day without events, none of them today.
today=$((10#$(date +%d)))
pick() { local d=$1; [ "$d" = "$today" ] && d=$((d + 1)); echo "$d"; }
first=$(pick 3)
second=$(pick 20)
empty=$(pick 11)
month=$(date +%Y%m)
mkdir -p "$XDG_DATA_HOME/evolution/calendar/system"
cat >"$XDG_DATA_HOME/evolution/calendar/system/calendar.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Quorvelle//e2e//EN
BEGIN:VEVENT
UID:first@e2e
DTSTAMP:20260101T000000Z
DTSTART:${month}$(printf %02d "$first")T100000
DTEND:${month}$(printf %02d "$first")T110000
SUMMARY:Dentist
END:VEVENT
BEGIN:VEVENT
UID:second@e2e
DTSTAMP:20260101T000000Z
DTSTART:${month}$(printf %02d "$second")T150000
DTEND:${month}$(printf %02d "$second")T160000
SUMMARY:Review
END:VEVENT
END:VCALENDAR
ICS

e2e_fail_shot=$shots/month-alarm-e2e-failure.png
e2e_fake_clock "$rate" || fail "libfaketime is not installed"
e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
# Weeks from Sunday, whatever this machine's locale is.
LANG=en_US.UTF-8 e2e_start_app "${e2e_clock[@]}" "$app" 2>/dev/null || fail "no instance socket"

e2e_reveal_bar || fail "the bar did not show when the pointer reached the bottom edge"
# The tiles in a panel with margins of 48 across and 96 above, 8 of padding: the alarm (136), then
# the month (204) 8 further.
left=$((bx + 48 + 8))
top=$((by + 96 + 8))

# The calendar is read after start-up, in the background: the event days are dotted once it was, and
# a screen reader hears the dot with the day's number.
event_days() {
  _e2e_reads "$first, with events" "Quorvelle Bar" && grep -qxF "label	$second, with events" <<<"$e2e_texts"
}
e2e_until 60 event_days || fail "the month does not read days $first and $second as having events: $e2e_texts"
grep -qxF "label	$empty" <<<"$e2e_texts" || fail "the month does not read day $empty as a day without events: $e2e_texts"
[ "$(grep -c ', with events$' <<<"$e2e_texts")" = 2 ] || fail "days without events read as having some: $e2e_texts"
mkdir -p "$shots"
# The dots, for a person to look at.
"$grab" "$shots/month-alarm-e2e.png" "$left" "$top" $((136 + 8 + 204)) 56 || fail "screenshot of the bar"

# The bell: 30 wide, 91 into the alarm tile (the quiet face, 106 wide, centred in 136).
[ "$(stored alarmOn)" = "False" ] || fail "the alarm was on before the click"
xdotool mousemove $((left + 106)) $((top + 28)) click 1
e2e_until 60 e2e_output_is True stored alarmOn || fail "the bell did not switch the alarm on"
# A settings window opening on the click would come with the store or just after it: a second
# given to come is what "it did not open" is judged on.
sleep 1
xwininfo -root -tree | grep -q ' 340x372+' && xwininfo -id "$(xwininfo -root -tree | awk '/ 340x372\+/{print $1}' | head -n1)" \
  | grep -q IsViewable && fail "the bell's click opened the settings"
"$grab" "$shots/month-alarm-on-e2e.png" "$left" "$top" $((136 + 8 + 204)) 56 || fail "screenshot of the bar"

# The bar goes; the clock is set to ten seconds before the alarm, after the alarm was armed (the
# alarm looks at the wall clock again at least every half minute). The hidden bar comes out by
# itself, the alarm ringing: its time, "Snooze 1 minute" and "Stop", heard as they come on the
# screen (the ring lasts twenty real seconds, a few readings of the tree on a loaded machine).
e2e_watch_shown "$work/shown" || fail "the listener was not heard by the application"
xdotool mousemove 960 400
e2e_await_mapped "$bar" 0 60 || fail "the bar stayed out with the pointer away"
[ "$(e2e_clock_now)" -lt $((alarm - 60)) ] || fail "the walk reached the alarm's time before the clock was set"
e2e_clock_set $((alarm - 10))
e2e_await_mapped "$bar" 1 60 || fail "the bar did not come out at the alarm's time"
# Snooze: the ringing stops and the tile says until when; the pointer then holds the bar out.
e2e_press_named "Snooze 1 minute" "Quorvelle Bar" || fail "the snooze could not be pressed: $(sort -u "$work/shown")"
# The listener writes what it heard one item at a time, and may be a moment behind the press.
e2e_until 10 grep -qx $'push button\tStop' "$work/shown" || fail "the ringing alarm offers no stop: $(cat "$work/shown")"
e2e_until 10 grep -qx $'label\t'"$alarm_shown" "$work/shown" \
  || fail "the ringing alarm does not show its time $alarm_shown: $(cat "$work/shown")"
e2e_reveal_bar || fail "the bar did not show at the bottom edge after the snooze"
again=$(date -u -d "@$((alarm + 60))" +%-I:%M)
e2e_wait_text "~label	Snoozed to 0?$again" 30 "Quorvelle Bar" || fail "the snoozed alarm does not say until when ($again): $e2e_texts"
grep -q "Snooze 1 minute" <<<"$e2e_texts" && fail "the snoozed alarm still rings: $e2e_texts"
# A minute later (twenty real seconds) it rings again; Stop ends it, the next ring a day away.
e2e_press_named "Stop" "Quorvelle Bar" || fail "the snoozed alarm did not ring again: $e2e_texts"
kill "$e2e_watch_pid" 2>/dev/null || true
# Judged on the application's clock, not on the seconds the walk took since the snooze: on a loaded
# machine the press itself can come late in the ringing minute, the next minute then a few real
# seconds after it. (e2e_clock_now runs a second or two ahead of the application's own clock.)
[ "$(e2e_clock_now)" -ge $((alarm + 60)) ] || fail "the snoozed alarm rang again at $(date -u -d "@$(e2e_clock_now)" +%T), before $(date -u -d "@$((alarm + 60))" +%T)"
e2e_wait_text "~label	In 23 h" 30 "Quorvelle Bar" || fail "the stopped alarm does not wait for tomorrow: $e2e_texts"
grep -q "Snoozed" <<<"$e2e_texts" && fail "the stopped alarm still reads snoozed: $e2e_texts"
grep -q "push button	Stop" <<<"$e2e_texts" && fail "the stopped alarm still rings: $e2e_texts"
[ "$(stored alarmOn)" = "True" ] || fail "the stop switched the alarm off"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/month-alarm-e2e.png, $shots/month-alarm-on-e2e.png)"
