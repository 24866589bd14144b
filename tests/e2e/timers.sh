#!/usr/bin/env bash
# usage: timers.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the quick timer, the stand-up, the eye-break and the breathing tiles in
# the bar. Checks from the outside: a click on the 1-minute preset starts a countdown that moves
# (two pictures of the timer's tile a few seconds apart differ), a click on its ring cancels it (the
# tile then stands still), and a click on "I stood up" counts a stand-up in defaults.json.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Travel d timer standUp eyeBreak breathing
defaults="$XDG_CONFIG_HOME/Pellandrine/defaults.json"

e2e_display compositor
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# Revealed at the bottom edge, then held by the pointer resting on it.
# The four tiles (164, 140, 150, 160) 8 apart with 8 of padding, in a panel with margins of 48
# across and 96 above; polled while the bar springs into place.
e2e_reveal_bar 750x184 || fail "bar panel ${bw:-none}x${bh:-none}, expected 750x184"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
standUp=$((left + 164 + 8))
# Rests over the stand-up tile's text, where nothing shows a tooltip.
rest() { xdotool mousemove $((standUp + 30)) $((top + 28)); }
timerShot() { "$grab" "$1" "$left" "$top" 164 56 || fail "screenshot of the timer's tile"; }
mkdir -p "$shots"
rest
sleep 1

# The 1-minute preset: 32 wide at 12 in the tile, in the row under the header.
xdotool mousemove $((left + 12 + 16)) $((top + 36)) click 1
rest
moved=""
for _ in $(seq 10); do
  sleep 1.5
  timerShot "$work/timer-a.png"
  sleep 2.5
  timerShot "$work/timer-b.png"
  if ! cmp -s "$work/timer-a.png" "$work/timer-b.png"; then moved=yes; break; fi
done
[ -n "$moved" ] || fail "the countdown did not move after the 1-minute preset"
cp "$work/timer-a.png" "$shots/extras-timer-e2e-a.png"
cp "$work/timer-b.png" "$shots/extras-timer-e2e-b.png"
"$grab" "$shots/extras-timers-e2e-bar.png" $((bx + 48)) $((by + 96)) 654 72 || fail "screenshot of the bar"

# The cancel ring: 32 wide, at 12 + 84 + 10 in the tile, vertically centred.
xdotool mousemove $((left + 12 + 84 + 10 + 16)) $((top + 28)) click 1
rest
still=""
for _ in $(seq 10); do
  sleep 1.5
  timerShot "$work/timer-c.png"
  sleep 2.5
  timerShot "$work/timer-d.png"
  if cmp -s "$work/timer-c.png" "$work/timer-d.png"; then still=yes; break; fi
done
[ -n "$still" ] || fail "the countdown went on after the cancel ring"
cp "$work/timer-d.png" "$shots/extras-timer-e2e-cancelled.png"

# "I stood up": 30 wide, at 16 + 68 + 10 in the stand-up tile.
grep -q '"standUpCount"' "$defaults" && fail "a stand-up counted before the click"
xdotool mousemove $((standUp + 16 + 68 + 10 + 15)) $((top + 28)) click 1
rest
counted=""
for _ in $(seq 200); do
  if python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if d.get("standUpCount",{}).get("value")==1 else 1)' "$defaults" 2>/dev/null; then
    counted=yes; break
  fi
  sleep 0.1
done
[ -n "$counted" ] || fail "\"I stood up\" did not count in defaults.json: $(cat "$defaults")"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/extras-timer-e2e-*.png)"
