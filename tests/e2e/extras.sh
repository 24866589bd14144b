#!/usr/bin/env bash
# usage: extras.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the alarm widget in the active profile, the alarm set for a minute
# between one and two away in the defaults, and the pointer far from the bar, on a clock four times
# faster than the wall's (every clock and timer of the application, so its minutes pass in
# quarters). Checks from the outside, on the application's clock: the bar is hidden until the
# alarm's minute, then comes up by itself and stays for its 60 seconds, then goes. There is no sound
# server here, so the ring is silent and must still happen.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Travel c clock alarm
# Buddy's notices are off: from the evening on, its day summary would bring the bar up before the
# alarm does.
# The application's clock starts at its launch and runs four times faster (e2e_clock_now reads
# it, a second or two ahead at most). The alarm falls on the first whole minute two minutes
# or more after the launch on that clock, so the start comes first even on a loaded machine. (UTC:
# the faked clock runs the application in it.)
e2e_fake_clock 4 || fail "libfaketime is not installed"
alarm=$(( ($(date +%s) + 120 + 59) / 60 * 60 ))
hour=$(date -u -d "@$alarm" +%-H)
minute=$(date -u -d "@$alarm" +%-M)
e2e_set_default buddyLevel string '"off"'
e2e_set_default alarmOn bool true
e2e_set_default alarmHour integer "$hour"
e2e_set_default alarmMinute integer "$minute"

e2e_display compositor
xdotool mousemove 960 400
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"

e2e_bar_window || fail "no bar window"
mapped() { e2e_mapped "$bar"; }

# Hidden until the alarm's minute (a little before it on this clock: see above).
while [ "$(e2e_clock_now)" -lt $((alarm - 4)) ]; do
  mapped && fail "the bar came up $((alarm - $(e2e_clock_now))) s before the alarm"
  # Looks over the span in which the bar must not come: a pace, not a condition.
  sleep 0.2
done
e2e_until 60 mapped || fail "the bar did not come up at the alarm's minute"
shown=$(e2e_clock_now)
[ "$shown" -ge $((alarm - 4)) ] || fail "the bar came up before the alarm's minute"
# The picture after the bar's glide in: a duration, nothing to wait for.
sleep 0.4
mkdir -p "$shots"
read -r bx by bw bh < <(e2e_geometry "$bar")
"$grab" "$shots/extras-alarm-e2e.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

# Up for the minute with the pointer away, then gone.
while [ "$(e2e_clock_now)" -lt $((alarm + 54)) ]; do
  mapped || fail "the bar went $(( $(e2e_clock_now) - alarm )) s after the alarm, before its minute"
  # Looks over the span in which the bar must stay: a pace, not a condition.
  sleep 0.25
done
e2e_await_mapped "$bar" 0 60 || fail "the bar stayed after the alarm's minute"
gone=$(e2e_clock_now)
# Gone within a minute on this clock (fifteen real seconds) after its minute: on a loaded machine
# the bar's timer and its glide out come a few real seconds late.
[ $((gone - alarm)) -le 120 ] || fail "the bar went $((gone - alarm)) s after the alarm"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/extras-alarm-e2e.png)"
