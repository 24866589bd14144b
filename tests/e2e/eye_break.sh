#!/usr/bin/env bash
# usage: eye_break.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The eye break's twenty minutes, walked in the real application with its clocks and timers run
# ten times faster by libfaketime. Checks what the eye-break tile reads: the time to the break and
# no break today; at the twenty minutes (two real minutes) the hidden bar comes out by itself with
# the tile reading "Look away" (two real seconds at this pace, heard as it shows, as a screen reader
# hears it); once the break's twenty seconds are over the tile counts one today, as does
# defaults.json.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/eye-break-e2e-failure.png
e2e_fake_clock 10 || fail "libfaketime is not installed"

e2e_profile Travel d eyeBreak
# Buddy keeps quiet: its notices (a busy processor on a loaded machine) would bring the bar out too.
e2e_set_default buddyLevel string '"off"'
defaults="$XDG_CONFIG_HOME/Pellandrine/defaults.json"
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' "$defaults" "$1"; }

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
launched=$SECONDS
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"
# Listening from the start: the break comes at its time however long the walk up to it takes, and
# on a loaded machine the readings before it can take most of its two minutes.
e2e_watch_shown "$work/shown" || fail "the listener was not heard by the application"

e2e_reveal_bar || fail "the bar did not show at the bottom edge"
e2e_wait_text "until an eye break" 60 "Quorvelle Bar" || fail "the eye-break tile does not read: $e2e_texts"
grep -qE $'label\t1?[0-9]:[0-5][0-9]$' <<<"$e2e_texts" || fail "no time to the break: $e2e_texts"
grep -qx $'label\t0 today' <<<"$e2e_texts" || fail "a break counted before any: $e2e_texts"
xdotool mousemove 960 400
e2e_await_mapped "$bar" 0 60 || fail "the bar stayed out with the pointer away"

# Not before the twenty minutes (the launch took some of them): the pointer stays away.
# The application's clock before the break, less the two seconds e2e_clock_now may be ahead of it.
before_break=$(($(e2e_clock_now) - 2))
e2e_await_mapped "$bar" 1 300 || fail "the bar did not come out at the eye break"
came=$SECONDS
[ $((came - launched)) -ge 90 ] || fail "the bar came out $((came - launched)) s after the launch, before the break"
e2e_until 60 grep -qx $'label\tLook away' "$work/shown" || fail "the tile did not read \"Look away\" at the break: $(sort -u "$work/shown")"
# The listener writes what it hears one item at a time: the line beside it may come a moment later.
e2e_until 10 grep -qx $'label\t20 feet away' "$work/shown" || fail "the break does not say how far to look: $(sort -u "$work/shown")"
kill "$e2e_watch_pid" 2>/dev/null || true
e2e_until 60 e2e_output_is 1 stored eyeBreakCount || fail "the break was not counted in defaults.json: $(cat "$defaults")"
# The day is the application's, on its clock (UTC, ten times faster): counted between the two
# readings, the break's day is the day of one of them, the later one's when midnight fell between.
counted_by=$(e2e_clock_now)
case "$(stored eyeBreakDay)" in
  "$(date -u -d "@$before_break" +%F)" | "$(date -u -d "@$counted_by" +%F)") ;;
  *) fail "the break was counted for another day than $(date -u -d "@$before_break" +%F) to $(date -u -d "@$counted_by" +%F): $(cat "$defaults")" ;;
esac

e2e_reveal_bar || fail "the bar did not show at the bottom edge after the break"
# The tile counts the break's day: one, or none once a later day began on the application's clock,
# read before the tile is, so that the day was already later when the tile read none.
counts_the_break() {
  local day
  day=$(date -u -d "@$(($(e2e_clock_now) - 2))" +%F)
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  grep -qx $'label	1 today' <<<"$e2e_texts" \
    || { [ "$day" != "$(stored eyeBreakDay)" ] && grep -qx $'label	0 today' <<<"$e2e_texts"; }
}
e2e_until 60 counts_the_break || fail "the tile does not count the break: $e2e_texts"
grep -qx $'label\tuntil an eye break' <<<"$e2e_texts" || fail "the tile does not wait for the next break: $e2e_texts"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
