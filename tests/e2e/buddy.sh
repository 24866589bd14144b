#!/usr/bin/env bash
# usage: buddy.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with a bar of just Buddy and a Claude Code session at work, on a virtual
# display. Checks from the outside, by the colours on screen: Buddy types on its keyboard while the
# agent works; a Cursor session that waits for the user puts the orange "!" over Buddy; moving the
# pointer onto the tile makes Buddy raise its arm and wave. A screenshot of each for a person.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

claude=$HOME/.claude/projects/-home-me-shop/5b0e6c1e-8d9a-4f57-9a51-2f4c0c1d2e3f.jsonl
mkdir -p "$(dirname "$claude")"
printf '%s\n' '{"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"make the tests pass"}}' \
  '{"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"tool_use","name":"Bash","input":{}}]}}' >"$claude"

# The virtual screen is no built-in display, so "Travel" is the active profile: Buddy alone.
e2e_profile Travel b buddy

# Buddy keeps quiet: its speech bubble would hold the bar out and make it wave on its own.
e2e_set_default buddyLevel string '"off"'
e2e_display
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

# The bar comes out at the bottom edge; the pointer stays on the edge, below the tile.
e2e_until 60 _e2e_edge_reveals || fail "the bar did not show at the bottom edge"
_e2e_bar_settles || fail "the bar did not come to rest: $(e2e_geometry "$bar")"
# The tile: 8 inside a panel with margins of 48 across and 96 above; the character is 58 points
# square, centred in the 64 x 56 tile.
tx=$((bx + 48 + 8))
ty=$((by + 96 + 8))
cx=$((tx + 3))
cy=$((ty - 1))
count() { "$grab" --count-like "$@"; }
mkdir -p "$shots"

# Working: the keyboard (dark grey, 30 x 6 at 14, 46 of the character) is there once the agents'
# refresh has found the session, and no orange badge.
keyboard() { keys=$(count $((cx + 14)) $((cy + 46)) 30 6 58 58 74 10); [ "${keys:-0}" -ge 60 ]; }
e2e_until 60 keyboard || fail "no keyboard under Buddy while Claude Code works ($keys pixels)"
[ "$(count "$tx" "$ty" 64 56 255 159 10 30)" -eq 0 ] || fail "the needs-input badge while nothing waits"
"$grab" "$shots/buddy-e2e-working.png" "$tx" $((ty - 8)) 64 64 || fail "screenshot of the tile"

# A Cursor conversation that waits for the user's go-ahead.
e2e_cursor_waiting "Fix the build" 0
orange=0
badge() { orange=$(count "$tx" "$ty" 64 56 255 159 10 30); [ "${orange:-0}" -ge 40 ]; }
e2e_until 60 badge || fail "no needs-input badge over Buddy after the Cursor session waited ($orange pixels)"
"$grab" "$shots/buddy-e2e-needs-input.png" "$tx" $((ty - 8)) 64 64 || fail "screenshot of the tile"

# The pointer onto the tile's lower left: Buddy waves, its arm out to the right of its body
# (art 50...58 across, 0...24 down), in the body's colours.
arm_area() { count $((cx + 50)) "$cy" 9 24 "$@"; }
[ "$(arm_area 110 106 240 40)" -eq 0 ] || fail "an arm out before any hover"
xdotool mousemove $((tx + 10)) $((ty + 46))
waved=0
for _ in $(seq 200); do
  if [ "$(arm_area 110 106 240 40)" -ge 6 ]; then
    waved=1
    "$grab" "$shots/buddy-e2e-wave.png" "$tx" $((ty - 8)) 64 64 || fail "screenshot of the tile"
    break
  fi
  # The wave is brief and its picture is taken as it shows: quick looks, not spaced out.
  sleep 0.05
done
[ "$waved" = 1 ] || fail "Buddy did not wave when the pointer came onto its tile"

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
