#!/usr/bin/env bash
# usage: timers.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the quick timer, the stand-up, the eye-break and the breathing tiles in
# the bar, stand-ups every 5 minutes, on a clock four times faster than the wall's (every clock and
# timer of the application: the walk's minutes pass in quarters). Checks what the tiles read: the
# 1-minute preset starts a countdown below a minute; at its end the hidden bar comes out by itself
# with "Time's up"; five minutes after the launch it comes out again with the stand-up "Now", and
# "I stood up" counts one (on the tile and in defaults.json) and sets the next one 5 minutes away; a
# countdown's ring cancels it, leaving the presets.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/timers-e2e-failure.png

e2e_profile Travel d timer standUp eyeBreak breathing
e2e_set_default standUpInterval integer 5
defaults="$XDG_CONFIG_HOME/Pellandrine/defaults.json"
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' "$defaults" "$1"; }

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_fake_clock 4 || fail "libfaketime is not installed"
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"

# The pointer leaves the bar, and the bar goes.
leave() {
  xdotool mousemove 960 400
  e2e_await_mapped "$bar" 0 60 || fail "the bar stayed out with the pointer away"
}
# Waits, up to the given seconds, for the bar to come out by itself (the pointer stays away).
comes_out() { e2e_await_mapped "$bar" 1 "$1"; }
# The pointer rests on the bar, which then stays out.
hold() { xdotool mousemove $((bx + bw / 2)) $((by + 96 + 36)); }

e2e_reveal_bar "750x184" || fail "the bar did not show at the bottom edge"
e2e_wait_text "Stand Up" 60 "Quorvelle Bar" || fail "the tiles do not read: $e2e_texts"
grep -A1 -xE $'label\t[45] min' <<<"$e2e_texts" | tail -n1 | grep -qx $'label\t0' \
  || fail "the stand-up is not 5 minutes away with none counted: $e2e_texts"

# The 1-minute preset: a countdown below the minute.
e2e_press_named "Start a 1-minute timer" "Quorvelle Bar" || fail "the timer has no 1-minute preset"
# The presets fade out as the countdown fades in.
if ! e2e_wait_text_without "~label	0:[0-5][0-9]$" "Start a 5-minute timer" 30 "Quorvelle Bar"; then
  grep -q "Start a 5-minute timer" <<<"$e2e_texts" && fail "the presets still show while the timer runs: $e2e_texts"
  fail "no countdown after the 1-minute preset: $e2e_texts"
fi
mkdir -p "$shots"
"$grab" "$shots/extras-timers-e2e-bar.png" $((bx + 48)) $((by + 96)) 654 72 || fail "screenshot of the bar"
leave

# Its end brings the bar out by itself, reading "Time's up" over the presets for 8 s: what the bar
# shows is read all along, and the pointer holds the bar once it is out, as a user's would.
: >"$work/seen"
e2e_watch_texts "$work/seen" "Quorvelle Bar"
comes_out 120 || fail "the bar did not come out at the timer's end"
hold
e2e_until 60 grep -qx $'label\tTime\'s up' "$work/seen" || fail "the timer did not read \"Time's up\" at its end: $(cat "$work/seen")"
kill "$e2e_watch_pid" 2>/dev/null || true
e2e_wait_text "Start a 1-minute timer" 30 "Quorvelle Bar" || fail "no presets after the timer's end: $e2e_texts"
leave

# Five minutes after the launch, the stand-up brings it out, due now.
comes_out 200 || fail "the bar did not come out for the stand-up"
hold
e2e_wait_text "Now" 60 "Quorvelle Bar" || fail "the stand-up does not read \"Now\": $e2e_texts"
e2e_press_named "I stood up" "Quorvelle Bar" || fail "the stand-up has no \"I stood up\""
e2e_wait_text "~label	[45] min$" 30 "Quorvelle Bar" || fail "the next stand-up is not 5 minutes away: $e2e_texts"
grep -A1 -xE $'label\t[45] min' <<<"$e2e_texts" | tail -n1 | grep -qx $'label\t1' || fail "the stand-up was not counted on the tile: $e2e_texts"
e2e_until 20 e2e_output_is 1 stored standUpCount || fail "\"I stood up\" did not count in defaults.json: $(cat "$defaults")"

# A countdown's ring cancels it: the presets are back, no countdown left.
e2e_press_named "Start a 5-minute timer" "Quorvelle Bar" || fail "the timer has no 5-minute preset"
e2e_wait_text "~label	[45]:[0-5][0-9]$" 30 "Quorvelle Bar" || fail "no countdown after the 5-minute preset: $e2e_texts"
e2e_press_named "Cancel the timer" "Quorvelle Bar" || fail "the countdown has no cancel ring"
if ! e2e_wait_text_without "Start a 5-minute timer" $'label\t[45]:[0-5][0-9]$' 30 "Quorvelle Bar"; then
  grep -qE $'label\t[45]:[0-5][0-9]$' <<<"$e2e_texts" && fail "the countdown still shows after the cancel: $e2e_texts"
  fail "the presets did not come back after the cancel: $e2e_texts"
fi

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/extras-timers-e2e-bar.png)"
