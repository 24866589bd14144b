#!/usr/bin/env bash
# usage: peeker.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with a temporary home whose Cursor state database holds one conversation
# blocked on the user (Cursor's is the only reader that reports needs-input) and checks from the
# outside that the hidden bar peeks by itself at the first context check, hides again after its
# moment, and does not peek again on the next checks for the same session.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_cursor_waiting "Fix the login" 600

# Buddy keeps quiet: its speech bubble would hold the bar out and make it wave on its own.
e2e_set_default buddyLevel string '"off"'
e2e_display compositor
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
started=$(date +%s.%N)

e2e_bar_window || fail "no bar window"
mapped() { e2e_mapped "$bar"; }

# The first check is ten seconds off: a second in, the bar must not be out.
sleep 1
mapped && fail "the bar is on screen before any check"
# The first check comes 10 s after start; the peek shows the bar for 6 s, the pointer far away.
e2e_await_mapped "$bar" 1 60 || fail "the bar did not peek for the session that needs input"
peeked_after=$(echo "$(date +%s.%N) - $started" | bc)
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.5
"$grab" "$shots/bar-e2e-peek.png" 0 780 1920 300 || fail "screenshot of the peeking bar"
e2e_await_mapped "$bar" 0 30 || fail "the bar stayed out after its peek"
# The next two checks find the same session: the bar stays hidden.
for _ in $(seq 220); do
  mapped && fail "the bar peeked again for the same session"
  # Looks over the two checks' time in which the bar must not come: a pace, not a condition.
  sleep 0.1
done
echo "PASS (peeked ${peeked_after} s after start; screenshot: $shots/bar-e2e-peek.png)"
