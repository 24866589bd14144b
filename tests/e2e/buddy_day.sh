#!/usr/bin/env bash
# usage: buddy_day.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# An afternoon and evening with Buddy, walked in the real application on a virtual display with a
# bar of the focus timer, the water tile and Buddy, a local calendar with three meetings, and the
# application's clock set by libfaketime to 17:00 tomorrow and moved on by hand (what the user
# reads hangs on the hour of the day and on minutes passing). Checks what the speech bubble says
# at each step:
# - a meeting four minutes away: its title and start time; "Join" hands its link to the desktop's
#   opener (a stand-in xdg-open on PATH that records what it was given);
# - the water reminder coming due during a focus phase waits; the phase's end shows "Focus session
#   done", and the reminder then comes;
# - "Snooze 15 min" puts the reminder away, and it is back once the clock passes the 15 minutes;
# - at 18:00 the day's summary counts the focus session;
# - in quiet hours (20 to 21) a meeting's notice is dropped; the next one after them shows.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/buddy-day-e2e-failure.png
e2e_fail_logs=(opened "$work/opened.log")
e2e_fake_clock || fail "libfaketime is not installed"

# Tomorrow, so the summary stored as given today does not count; in UTC, the application's zone.
day=$(date -u -d tomorrow +%F)
at() { date -u -d "$day $1" +%s; }
stamp() { date -u -d "$day $1" +%Y%m%dT%H%M%S; }

e2e_profile Travel b pomodoro water buddy
# The system's notices (a busy processor on this loaded machine) stay out of the bubbles read here.
e2e_set_default buddyCategories stringList '["agents", "meetings", "limits", "health"]'
e2e_set_default pomodoroFocus integer 1
e2e_set_default waterInterval integer 30
e2e_set_default quietHoursOn bool true
e2e_set_default quietStartHour integer 20
e2e_set_default quietEndHour integer 21

mkdir -p "$XDG_DATA_HOME/evolution/calendar/system"
event() {
  printf 'BEGIN:VEVENT\nUID:%s@e2e\nDTSTAMP:20260101T000000Z\nDTSTART:%s\nDTEND:%s\nSUMMARY:%s\nLOCATION:%s\nEND:VEVENT\n' \
    "$1" "$(stamp "$2")" "$(stamp "$3")" "$4" "$5"
}
{
  printf 'BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Quorvelle//e2e//EN\n'
  event review 17:04 17:30 "Design review" "https://meet.google.com/abc-defg-hij"
  event late 20:03 20:30 "Late call" "https://meet.google.com/late-call-xyz"
  event checkin 21:03 21:30 "Check-in" "Room 4"
  printf 'END:VCALENDAR\n'
} >"$XDG_DATA_HOME/evolution/calendar/system/calendar.ics"

# The desktop's opener, as Qt finds it on PATH.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.log"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_clock_set "$(at 17:00:00)"
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"

# Puts the bubble away (on a loaded machine it may have gone by itself meanwhile).
dismiss() { e2e_press_named "Dismiss" "Quorvelle Buddy" || true; e2e_bubble_gone || fail "the bubble stayed after Dismiss"; }

# 17:00, the first check: the review at 17:04 is soon.
e2e_bubble_says "Design review" || fail "no bubble for the meeting at 17:04: $e2e_texts"
grep -qE $'label\tStarts in [1-4] min, at 17:04\\.$' <<<"$e2e_texts" \
  || fail "the meeting's bubble does not say when it starts: $e2e_texts"
e2e_click_named "Join" "Quorvelle Buddy" || fail "the meeting's bubble has no Join"
e2e_until 30 grep -qxF "https://meet.google.com/abc-defg-hij" "$work/opened.log" 2>/dev/null \
  || fail "Join did not hand the meeting's link to the opener"
e2e_bubble_gone || fail "the bubble stayed after Join: $(e2e_read_texts "Quorvelle Buddy")"

# A focus phase of a minute; the water reminder comes due meanwhile (30 minutes after the launch),
# and waits for the phase's end.
e2e_reveal_bar || fail "the bar did not show at the bottom edge"
# Pressed until the timer reads Pause: on a loaded machine the press can act and still have its
# answer time out, and a press tried again would then look for a Start that is gone while the
# minute's phase runs out.
start_pressed() { _e2e_reads "Pause the focus timer" "Quorvelle Bar" || _e2e_a11y press "Start the focus timer" "Quorvelle Bar" >/dev/null; }
e2e_until 60 start_pressed || true
e2e_wait_text "Pause the focus timer" 30 "Quorvelle Bar" || fail "the focus timer did not start: $e2e_texts"
xdotool mousemove 960 400
e2e_clock_set "$(at 17:31:00)"
# (Had the reminder not waited, its bubble would be the one held here.)
e2e_bubble_says "Focus session done" 120 || fail "no bubble at the focus phase's end: $e2e_texts"
grep -q $'label\t1 today. Take a break.$' <<<"$e2e_texts" || fail "the phase's bubble does not count it: $e2e_texts"
# Dismissed, the reminder follows in the bubble still under the pointer.
e2e_press_named "Dismiss" "Quorvelle Buddy" || true
e2e_bubble_says "Time for some water" || fail "the water reminder did not follow the phase's end: $e2e_texts"
grep -q $'label\t0 glasses today.$' <<<"$e2e_texts" || fail "the reminder does not count the glasses: $e2e_texts"

# Snoozed, it goes; a quarter of an hour later it is back. The quarter is counted on the
# application's clock from the snooze, which came before the bubble went: on a loaded machine the
# walk from 17:31 to the press can take minutes of that clock, which moves on at its normal pace.
# The bubble's content glides in as it changes from the phase's end to the reminder: the button is
# clicked once it stands still, or the click lands beside it. A bubble under the pointer stays, so
# its going with the pointer still on it is the click's doing.
e2e_locate_still "Snooze 15 min" "Quorvelle Buddy" || fail "the reminder has no snooze that stands still"
xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2)) click 1
e2e_until 30 _e2e_no_bubble || fail "the bubble stayed under the pointer after the snooze was clicked"
e2e_bubble_gone || fail "the bubble stayed after the snooze"
back=$(($(e2e_clock_now) + 15 * 60 + 20))
# Before 18:00, whose summary would take the bubble.
[ "$back" -lt "$(at 18:00:00)" ] || fail "the snooze came after 17:44, too late for its return before the summary"
e2e_clock_set "$back"
e2e_bubble_says "Time for some water" || fail "the snoozed reminder did not come back: $e2e_texts"
dismiss

# 18:00: the day's summary, with the focus session counted.
e2e_clock_set "$(at 18:00:05)"
e2e_bubble_says "Your day so far" || fail "no summary at 18:00: $e2e_texts"
grep -q $'label\t0 agent runs finished · 1 focus · 0 glasses of water.$' <<<"$e2e_texts" \
  || fail "the summary reads otherwise: $e2e_texts"
dismiss

# Quiet hours, 20 to 21: the late call's notice is dropped; after them the check-in shows, and the
# late call never did.
e2e_watch_texts "$work/quiet" "Quorvelle Buddy"
e2e_clock_set "$(at 20:00:30)"
# Two checks of the notices (10 s apart) in the quiet hours, the late call soon at both.
for _ in $(seq 25); do
  grep -q "Late call" "$work/quiet" && fail "a notice showed in quiet hours: $(cat "$work/quiet")"
  # Looks over the span in which no notice may show: a pace, not a condition.
  sleep 1
done
e2e_clock_set "$(at 21:00:30)"
e2e_bubble_says "Check-in" || fail "no bubble after the quiet hours: $e2e_texts"
xdotool mousemove 960 400
kill "$e2e_watch_pid" 2>/dev/null || true
grep -q "Late call" "$work/quiet" && fail "the late call showed in quiet hours: $(cat "$work/quiet")"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
