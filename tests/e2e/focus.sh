#!/usr/bin/env bash
# usage: focus.sh <path to Quorvelle> <path to notification_host> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the focus timer and the water tile in the bar, a focus phase of one
# minute and a water interval of three minutes, on a virtual display and a session bus of its own where
# a stand-in notification service records what it receives. Checks from the outside: a click on the
# timer's control starts the phase (and opens no settings) and the timer reads it running; the
# phase ends a minute later with "Focus session finished" and no sound of its own; a click on the
# drop adds a glass (the tile reads "1 of 8 glasses"), whose reminder replaces the one scheduled at
# launch and arrives after the interval, with the new count and the desktop's sound. The
# application's clocks and timers run four times faster (libfaketime): its minutes pass in quarters,
# and what the script times it times on the application's clock (e2e_clock_now).
set -euo pipefail
app=$1
host=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(notices "$work/notices")

e2e_profile Travel b pomodoro water
e2e_set_default pomodoroFocus integer 1
# Three minutes (45 s of the machine's) give the walk room to add the glass before the launch's
# reminder is due: on a loaded machine the start-up and the bar's reveal took more than one.
e2e_set_default waterInterval integer 3

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"

touch "$work/notices"
e2e_start_service "$work/host.log" ready "$host" "$work/notices" "$work/sounds" \
  || fail "the stand-in notification service did not start: $(cat "$work/host.log")"

e2e_fake_clock 4 || fail "libfaketime is not installed"
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"

# The bar: the timer (122) and the water tile (140), 8 apart with 8 of padding, in a panel with
# margins of 48 across and 96 above.
e2e_reveal_bar 382x184 || fail "bar panel ${bw:-none}x${bh:-none}, expected 382x184"
left=$((bx + 48 + 8))
middle=$((by + 96 + 8 + 28))

# The timer's control: 30 wide, at 82 in its tile. On a loaded machine the bar's window stands at
# its place and size a while before the application has laid its content out in that size and
# taken the pointer there (its input region is still the earlier size's), and the content then
# still rises into it: a click meanwhile meets nothing, or the control away from its place. So the
# control is clicked once it stands still where its tile places it and the bar takes the pointer
# there.
start_placed() {
  e2e_locate_still "Start the focus timer" "Quorvelle Bar" \
    && [ "$((nx + nw / 2)) $((ny + nh / 2))" = "$((left + 97)) $middle" ] \
    && e2e_takes_pointer "$bar" $((left + 97)) "$middle"
}
e2e_until 60 start_placed \
  || fail "the timer's control is not at $((left + 97)) $middle at rest, taking the pointer (${nx:-?} ${ny:-?} ${nw:-?} ${nh:-?}): $(e2e_read_texts "Quorvelle Bar")"
# Starting it opens no settings popover.
xdotool mousemove $((left + 97)) "$middle" click 1
started=$(e2e_clock_now)
# Settings opened by the click would be up within a second and a half; nothing else says they
# did not come.
sleep 1.5
xwininfo -root -tree | grep -q ' 340x372+' && xwininfo -id "$(xwininfo -root -tree | awk '/ 340x372\+/{print $1}' | head -n1)" \
  | grep -q IsViewable && fail "the control's click opened the settings"
# The drop: 30 wide, at 100 in the water tile.
xdotool mousemove $((left + 122 + 8 + 115)) "$middle" click 1
glass=$(e2e_clock_now)
# What the tiles read now: the focus phase running below its minute, one glass of eight.
one_glass() {
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  tiles=$(cut -f2 <<<"$e2e_texts")
  [ "$(grep -B1 -xF "of 8 glasses" <<<"$tiles" | head -n1)" = 1 ]
}
e2e_until 30 one_glass || fail "the water tile does not read 1 of 8 glasses: $e2e_texts"
grep -A1 -xF Focus <<<"$tiles" | tail -n1 | grep -qE '^0:[0-5][0-9]$' || fail "the timer does not read a running focus phase: $e2e_texts"
mkdir -p "$shots"
"$grab" "$shots/bar-focus-e2e.png" $((bx + 48)) $((by + 96)) 286 72 || fail "screenshot of the bar"
xdotool mousemove 960 400

# The focus phase ends a minute after its start, once.
e2e_until 120 grep -q 'Focus session finished' "$work/notices" || true
grep -qx $'0 [0-9]*\tQuorvelle\tFocus session finished\tTake a break.' "$work/notices" \
  || fail "no notice of the focus phase's end"
ended=$(e2e_clock_now)
[ $((ended - started)) -ge 59 ] || fail "the phase ended after $((ended - started)) s, before its minute"

# The glass's reminder, three minutes after the glass, counts it; the one of the launch never comes.
e2e_until 120 grep -q 'Time for some water' "$work/notices" || true
grep -qx $'0 [0-9]*\tQuorvelle\tTime for some water\t1 of 8 glasses today.' "$work/notices" \
  || fail "no water reminder with the glass counted"
arrived=$(e2e_clock_now)
[ $((arrived - glass)) -ge 179 ] || fail "the reminder came $((arrived - glass)) s after the glass"
# A second reminder or phase end, were one due, would come within these two seconds (eight of the
# application's faster clock).
sleep 2
[ "$(grep -c 'Time for some water' "$work/notices")" = 1 ] || fail "more than one water reminder"
[ "$(grep -c 'Focus session finished' "$work/notices")" = 1 ] || fail "the phase ended more than once"
# The timer plays its own sound, so its notice is silent; the reminder has the desktop's.
grep -qx $'Focus session finished\t\ttrue' "$work/sounds" || fail "the focus notice was not silent: $(cat "$work/sounds")"
grep -qx $'Time for some water\t[^\t][^\t]*\tfalse' "$work/sounds" || fail "the reminder had no sound: $(cat "$work/sounds")"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
