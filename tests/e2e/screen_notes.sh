#!/usr/bin/env bash
# usage: screen_notes.sh <path to Quorvelle> <path to e2e_screen_notes_fixture> <path to e2e_screen_grab>
#                        <screenshot folder>
# Screen Notes of the real application on a virtual display: a window paints a known pattern over
# the whole screen, the bar is brought out over it, and Ctrl+Alt+Super+N opens the "Screen Notes"
# window showing the pattern without the bar; the bar is back after the capture. A second press
# (with the pattern's halves swapped) shows the new capture in the same window, at the same place.
# Once that capture is over, closing the window (it has no notes) closes it at once.
set -euo pipefail
app=$1
fixture=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
# A compositor, as on a desktop: the capture waits until it has drawn the screen without our windows.
e2e_display compositor
mkdir -p "$shots"
e2e_accessibility || fail "no accessibility bus"

e2e_notes_start "$app" "$fixture"

# How many pixels of a rectangle are the pattern's green or magenta.
green() { "$grab" --count-like "$1" "$2" "$3" "$4" 0 200 80 24; }
magenta() { "$grab" --count-like "$1" "$2" "$3" "$4" 200 0 160 24; }
bar_mapped() { e2e_mapped "$bar"; }
eval "$(xdotool getwindowgeometry --shell "$bar")"
bar_x=$X bar_y=$Y bar_w=$WIDTH bar_h=$HEIGHT
# The bar itself (its panel less the margins of 48 across, 96 above and 16 below) hides the pattern.
inner_x=$(( bar_x + 48 )) inner_y=$(( bar_y + 96 )) inner_w=$(( bar_w - 96 )) inner_h=$(( bar_h - 112 ))
covered() {
  pattern=$(( $(green $inner_x $inner_y $inner_w $inner_h) + $(magenta $inner_x $inner_y $inner_w $inner_h) ))
  [ "$pattern" -lt $(( inner_w * inner_h / 2 )) ]
}
e2e_until 60 covered || fail "the bar is not drawn over the pattern"
"$grab" "$shots/screen-notes-e2e-before.png"

notes_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Screen Notes$' 2>/dev/null | head -n1 || true; }
xdotool key --clearmodifiers ctrl+alt+super+n
e2e_until 60 _e2e_find_window '^Screen Notes$' || fail "no Screen Notes window after the hot key"
notes=$win
e2e_until 60 bar_mapped || fail "the bar did not come back after the capture"

# The window over the screen less 6 % on each side.
eval "$(xdotool getwindowgeometry --shell "$notes")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
[ "$win_x" -ge 114 ] && [ "$win_x" -le 116 ] && [ "$win_w" -ge 1688 ] && [ "$win_w" -le 1692 ] \
  || fail "Screen Notes window at $win_x,$win_y ${win_w}x$win_h"

# Where the capture is drawn: the editor's main column (the window less the notes column of 290)
# less 16 on each side and the toolbar above (10 + 28 + 10, then 16), the 16:9 picture fitted and
# centred.
read -r cap_x cap_y cap_w cap_h scale < <(awk -v x="$win_x" -v y="$win_y" -v w="$win_w" -v h="$win_h" 'BEGIN {
  aw = w - 290 - 32; ah = h - 64 - 16; s = aw / 1920; if (ah / 1080 < s) s = ah / 1080
  cw = 1920 * s; ch = 1080 * s
  printf "%d %d %d %d %.6f\n", x + 16 + (aw - cw) / 2, y + 64 + (ah - ch) / 2, cw, ch, s }')
# Two boxes well inside each half of the captured pattern.
check_halves() {
  local left=$1 right=$2 box_w=$(( cap_w / 5 )) box_h=$(( cap_h / 5 ))
  local lx=$(( cap_x + cap_w / 10 )) rx=$(( cap_x + cap_w * 6 / 10 )) by=$(( cap_y + cap_h / 5 ))
  area=$(( box_w * box_h )) got_left=0 got_right=0
  e2e_until 60 halves_show "$left" "$right" "$lx" "$rx" "$by" "$box_w" "$box_h" \
    || fail "the capture does not show the pattern ($left: $got_left, $right: $got_right of $area)"
}
halves_show() { # <left colour> <right colour> <left x> <right x> <y> <width> <height>
  # Only while the window is on screen: held off it for a capture, the pattern itself shows there.
  [ -n "$(notes_window)" ] || return 1
  got_left=$("$1" "$3" "$5" "$6" "$7")
  got_right=$("$2" "$4" "$5" "$6" "$7")
  [ "$got_left" -ge $(( area * 95 / 100 )) ] && [ "$got_right" -ge $(( area * 95 / 100 )) ] \
    && [ -n "$(notes_window)" ]
}
check_halves green magenta
e2e_wait_text "Capture 1 of 1" 60 "Screen Notes" || fail "the counter does not read Capture 1 of 1: $e2e_texts"
e2e_wait_text "Click the capture to add a note." 60 "Screen Notes" || fail "no hint in the empty notes: $e2e_texts"

# Where the bar was, the capture shows the pattern (kept 6 pixels inside: the bar's panel reaches the
# screen's edge, where the editor draws the capture's outline).
read -r bx by bw bh < <(awk -v x="$bar_x" -v y="$bar_y" -v w="$bar_w" -v h="$bar_h" -v cx="$cap_x" -v cy="$cap_y" \
  -v s="$scale" 'BEGIN { printf "%d %d %d %d\n", cx + x * s + 6, cy + y * s + 6, w * s - 12, h * s - 12 }')
pattern=$(( $(green "$bx" "$by" "$bw" "$bh") + $(magenta "$bx" "$by" "$bw" "$bh") ))
[ "$pattern" -ge $(( bw * bh * 97 / 100 )) ] || fail "the bar is in the capture ($pattern of $(( bw * bh )) pattern pixels)"
"$grab" "$shots/screen-notes-e2e-first.png"

# A second press: the new capture (halves swapped) in the same window at the same place. The swap is
# awaited right of the window, where the pattern itself shows.
touch "$work/swap"
e2e_until 60 e2e_output_is 400 green 1860 500 20 20 || fail "the pattern's halves did not swap"
xdotool key --clearmodifiers ctrl+alt+super+n
check_halves magenta green
[ "$(notes_window)" = "$notes" ] || fail "the second capture opened another window"
eval "$(xdotool getwindowgeometry --shell "$notes")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$win_x,$win_y,$win_w,$win_h" ] || fail "the window moved to $X,$Y ${WIDTH}x$HEIGHT"
e2e_wait_text "Capture 2 of 2" 60 "Screen Notes" || fail "the counter does not read Capture 2 of 2: $e2e_texts"
grep -qx "label	CAPTURE 1" <<<"$e2e_texts" && grep -qx "label	CAPTURE 2" <<<"$e2e_texts" \
  || fail "the notes do not list both captures: $e2e_texts"
grep -q "screen capture failed" "$work/app.log" && fail "a capture failed"
"$grab" "$shots/screen-notes-e2e-second.png"

# The second capture is over: check_halves saw the window on screen, then the swapped halves inside
# it, then the window on screen again. Held off the screen for a capture the window shows again
# only when the capture has ended, so the close below cannot reach it while the capture is running.
bar_mapped || fail "the bar is still held after the second capture"
# Closing without notes: at once.
"$fixture" close "$notes"
e2e_until 60 e2e_output_is "" notes_window || fail "the window did not close: $(xwininfo -id "$notes" | grep -E "Map State")"

kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
