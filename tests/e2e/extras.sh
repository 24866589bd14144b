#!/usr/bin/env bash
# usage: extras.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the alarm widget in the active profile and the alarm set for the next
# minute in the defaults, and the pointer far from the bar. Checks from the outside: the bar is
# hidden until the alarm's minute, then comes up by itself and stays for its 60 seconds, then goes.
# There is no sound server here, so the ring is silent and must still happen.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Travel c clock alarm
# Buddy's notices are off: from the evening on, its day summary would bring the bar up before the
# alarm does.
# The next minute, or the one after when this one is nearly over, so the launch comes first.
now=$(date +%s)
alarm=$(( (now / 60 + 1) * 60 ))
[ $((alarm - now)) -lt 15 ] && alarm=$((alarm + 60))
hour=$(date -d "@$alarm" +%-H)
minute=$(date -d "@$alarm" +%-M)
e2e_set_default buddyLevel string '"off"'
e2e_set_default alarmOn bool true
e2e_set_default alarmHour integer "$hour"
e2e_set_default alarmMinute integer "$minute"

e2e_display compositor
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

e2e_bar_window || fail "no bar window"
mapped() { e2e_mapped "$bar"; }

# Hidden until the alarm's minute.
while [ "$(date +%s)" -lt $((alarm - 2)) ]; do
  mapped && fail "the bar came up $((alarm - $(date +%s))) s before the alarm"
  sleep 0.5
done
for _ in $(seq 80); do mapped && break; sleep 0.1; done
mapped || fail "the bar did not come up at the alarm's minute"
shown=$(date +%s)
[ "$shown" -ge $((alarm - 1)) ] || fail "the bar came up before the alarm's minute"
sleep 1.5
mkdir -p "$shots"
read -r bx by bw bh < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
"$grab" "$shots/extras-alarm-e2e.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

# Up for the minute with the pointer away, then gone.
while [ "$(date +%s)" -lt $((alarm + 56)) ]; do
  mapped || fail "the bar went $(( $(date +%s) - alarm )) s after the alarm, before its minute"
  sleep 1
done
for _ in $(seq 150); do mapped || break; sleep 0.1; done
mapped && fail "the bar stayed after the alarm's minute"
gone=$(date +%s)
[ $((gone - alarm)) -le 70 ] || fail "the bar went $((gone - alarm)) s after the alarm"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/extras-alarm-e2e.png)"
