#!/usr/bin/env bash
# usage: gallery.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Opens the widget gallery of the real application on a virtual display, drags a widget from it
# onto the bar with the pointer (drag and drop between our own windows, through the X server) and
# checks that the profile file holds the widget at the place it was dropped.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

# An entry naming no kind and a catalogue kind whose tile is not built (both draw nothing), then the
# next-event tile (190 x 56) and the clock (104 x 56).
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
cat >"$profiles" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Desk", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "widget": "sundial"},
  {"id": "a0000000-0000-4000-8000-000000000003", "widget": "screenshot"},
  {"id": "a0000000-0000-4000-8000-000000000002", "widget": "nextEvent"},
  {"id": "a0000000-0000-4000-8000-000000000004", "widget": "clock"}]}]
JSON
widgets() { grep -o '"widget": *"[A-Za-z]*"' "$profiles" | cut -d'"' -f4 | tr '\n' ' '; }

e2e_display compositor
xdotool mousemove 960 300
e2e_start_app "$app" || fail "no instance socket"

# The status menu's "Customize Bar…" and the link do the same: the link is easier to send.
timeout 60 "$app" "pellandrine://customize" >"$work/second.log" 2>&1 || fail "the second start failed: $(cat "$work/second.log")"
# Both windows found on the screen and read once they stopped gliding.
e2e_await_window '^Quorvelle Widgets$' || fail "the gallery did not open"
gallery=$win gx=$px gy=$py gw=$pw gh=$ph
e2e_bar_window shown || fail "the bar did not come out with the gallery"
_e2e_bar_settles || fail "the bar did not come to rest on the screen: $(e2e_geometry "$bar")"
[ "$gw $gh" = "760 480" ] || fail "gallery size $gw x $gh"
# The gallery sits above the bar.
[ $((gy + gh)) -le $((by + 96)) ] || fail "gallery at $gx $gy $gw $gh over the bar at $bx $by $bw $bh"
mkdir -p "$shots"
"$grab" "$shots/gallery-e2e.png" "$((gx - 20))" "$((gy - 20))" 800 "$((by + bh - gy + 40))" \
  || fail "screenshot of the gallery"

# The first item of the first section ("Buddy"), 16 points in from the panel's padding: its
# tile's centre. Then the gap between the bar's next-event tile and the clock: the widget lands
# between them, however many entries that draw nothing stand before them.
from_x=$((gx + 44)); from_y=$((gy + 112))
to_x=$((bx + 48 + 8 + 190 + 4)); to_y=$((by + 96 + 8 + 28))
xdotool mousemove "$from_x" "$from_y"
# The pointer rests on the item before the press, as a hand does.
sleep 0.4
xdotool mousedown 1
for i in $(seq 1 20); do
  xdotool mousemove $((from_x + (to_x - from_x) * i / 20)) $((from_y + (to_y - from_y) * i / 20))
  # The hand's pace along the drag: a duration.
  sleep 0.05
done
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.5
"$grab" "$shots/gallery-e2e-dragging.png" "$((bx - 20))" "$((by - 20))" "$((bw + 40))" "$((bh + 40))" || true
xdotool mouseup 1
e2e_until 30 e2e_output_is "sundial screenshot nextEvent buddy clock " widgets || fail "profile holds: $(widgets)"

# A click on the same item takes it off again.
xdotool mousemove "$from_x" "$from_y" click 1
e2e_until 30 e2e_output_is "sundial screenshot nextEvent clock " widgets || fail "after the click the profile holds: $(widgets)"

# Escape closes the gallery.
xdotool key Escape
e2e_await_mapped "$gallery" 0 30 || fail "Escape did not close the gallery"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/gallery-e2e.png, $shots/gallery-e2e-dragging.png)"
