#!/usr/bin/env bash
# usage: notices.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with a bar of a clock and Buddy and a Cursor conversation blocked on the
# user, on a virtual display. Checks from the outside: at the first context check the hidden bar
# peeks and Buddy's speech bubble appears above its tile without taking the keyboard; being about
# a session that needs the user, it is still there well after 8 s; a click on it and Escape close
# it. What the bubble says is read. A screenshot of the bubble for a person.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_cursor_waiting "Fix the login" 60

# The virtual screen is no built-in display, so "Travel" is the active profile: Buddy alone.
e2e_profile Travel b buddy

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

window_named() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1 || true; }

# The first check comes 10 s after start: the bubble, with the bar peeking under it.
bubble=""
bubble_shown() { bubble=$(window_named "Quorvelle Buddy"); [ -n "$bubble" ]; }
e2e_until 60 bubble_shown || fail "no speech bubble for the session that needs input"
shown_at=$(date +%s)
bar=$(window_named "Quorvelle Bar")
[ -n "$bar" ] || fail "the bar did not peek with the bubble"

# Above the Buddy tile: the bar is drawn 48 inside its panel across and 96 down, the tile 8 inside
# the bar and 64 wide; the bubble (340 x 170) is centred on the tile, 8 above the bar.
read -r bx by _ _ < <(e2e_geometry "$bar")
read -r px py pw ph < <(e2e_geometry "$bubble")
[ "$pw $ph" = "340 170" ] || fail "bubble ${pw}x${ph}, expected 340x170"
tile_centre=$((bx + 48 + 8 + 32))
[ $((px + 170)) -eq "$tile_centre" ] || fail "bubble centred at $((px + 170)), the Buddy tile at $tile_centre"
[ $((py + 170 + 8)) -eq $((by + 96)) ] || fail "bubble bottom at $((py + 170)), the bar's top at $((by + 96))"
# Shown without the keyboard: the focus stays where it was.
focused=$(xdotool getwindowfocus 2>/dev/null || echo none)
[ "$focused" != "$bubble" ] || fail "the bubble took the keyboard focus"
# What it says: the conversation's agent needs the user, and what for.
e2e_wait_text "Cursor needs you" 30 "Quorvelle Buddy" || fail "the bubble does not read the session's notice: $e2e_texts"
grep -qx $'label\tWaiting for your answer.' <<<"$e2e_texts" || fail "the bubble does not say what the session waits for: $e2e_texts"

# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
mkdir -p "$shots"
"$grab" "$shots/bubble-e2e.png" "$px" "$py" 340 178 || fail "screenshot of the bubble"

# Urgent: still there after the 8 s an ordinary bubble stays.
while [ $(($(date +%s) - shown_at)) -lt 11 ]; do
  e2e_mapped "$bubble" || fail "the bubble of a session that needs input went by itself"
  # Looks over the span in which the bubble must stay: a pace, not a condition.
  sleep 0.5
done
e2e_mapped "$bar" || fail "the bar hid under the bubble"

# A click on the card (its bottom margin, clear of the buttons) gives it the keyboard; Escape
# closes it.
xdotool mousemove $((px + 60)) $((py + 170 - 8 - 5)) click 1
e2e_until 30 e2e_output_is "$bubble" xdotool getwindowfocus || fail "a click on the bubble did not give it the keyboard"
xdotool key --clearmodifiers Escape
e2e_await_mapped "$bubble" 0 30 || fail "Escape did not close the bubble"
xdotool mousemove 960 400

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS (screenshot: $shots/bubble-e2e.png)"
