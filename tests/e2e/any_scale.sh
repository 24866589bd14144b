#!/usr/bin/env bash
# usage: any_scale.sh <path to Quorvelle> [<scale> <screen> <panels>]
# The application on screens of two sizes at every scale a high-resolution desktop uses
# (QT_SCALE_FACTOR 1, 1.5 and 2, and Xft.dpi 192 with no variable), each case with a bar of 18
# tiles, read from the screen's own memory on a white root and from the accessibility bus:
# - the bar, brought out by its hot key, lies on the screen whole, its window too;
# - the arrows reach every tile, one after another, to the last one of the profile; each tile's
#   extents on the bus are where it is drawn (inside the bar, on the screen, painted, and apart from
#   its neighbours), in the screen's pixels;
# - Disk Doctor (Return on its tile), the settings, Screen Notes and (where the case says so) the
#   panels open within the screen's area, however small it is at the scale.
# Without a case, runs each case of the table in a run of its own.
set -euo pipefail
app=$1

# scale (a QT_SCALE_FACTOR, or "dpi192": Xft.dpi 192 and no variable), screen, and whether the
# panels are opened: a 1366 x 768 screen at twice the scale is 683 x 384 of the desktop's units,
# less than a panel needs, and the panels are not made to scroll.
cases=(
  "1 1366x768 panels"
  "1.5 1366x768 panels"
  "2 1366x768 -"
  "dpi192 1366x768 -"
  "1 1920x1080 panels"
  "1.5 1920x1080 panels"
  "2 1920x1080 panels"
  "dpi192 1920x1080 panels"
)
if [ $# -eq 1 ]; then
  for c in "${cases[@]}"; do
    read -r scale screen panels <<<"$c"
    echo "== scale $scale on $screen"
    "$0" "$app" "$scale" "$screen" "$panels" || exit 1
  done
  echo "PASS"
  exit 0
fi
scale=$2
screen=$3
panels=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
case_name="scale $scale on $screen"
sw=${screen%x*}
sh=${screen#*x}
kinds=(clipboard clock date cpu memory disk volume weather calculator quickNote countdown stopwatch
       pomodoro water todo habits tally uuid)
e2e_profile Travel b "${kinds[@]}"
# Buddy stays quiet: no bubble over the bar.
e2e_set_default buddyLevel string '"off"'

e2e_screen=$screen e2e_display framebuffer
fb=$work/fb/Xvfb_screen0
if [ "$scale" = dpi192 ]; then
  # What a desktop's settings write for a doubled scale; Qt reads it from the root window.
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n'
else
  export QT_SCALE_FACTOR=$scale
fi
e2e_accessibility || fail "no accessibility bus ($case_name)"
xdotool mousemove $((sw / 2)) $((sh / 3))
e2e_start_app "$app" || fail "no instance socket ($case_name)"

# Whether "x y width height" lies wholly on the screen, or past its bottom edge by at most the
# given pixels: on_screen <box> [below].
on_screen() {
  local x y w h
  read -r x y w h <<<"$1"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le $((sh + ${2:-0})) ]
}
# Waits for a window of ours named so to come to rest, and checks it lies on the screen:
# check_window <name pattern> [pixels it may reach below the screen].
check_window() {
  e2e_await_window "$1" || fail "no window $1 ($case_name)"
  on_screen "$px $py $pw $ph" "${2:-0}" || fail "the window $1 is ${pw}x$ph at $px,$py on the $screen screen ($case_name)"
}
# The screen's pixels to a point of the desktop's units.
ratio=$scale
[ "$scale" = dpi192 ] && ratio=2

# The bar by its hot key, which also gives it the keyboard (its first tile). The keys are taken late
# in start-up, whose end is waited for; a press that still found nobody is pressed again once it had
# 20 s to show the bar.
e2e_bar_window || fail "no bar window ($case_name)"
e2e_await_launched || fail "the start-up did not end ($case_name)"
shown=""
for _ in 1 2; do
  xdotool key --clearmodifiers ctrl+alt+super+d
  if e2e_await_mapped "$bar" 1 20; then shown=1; break; fi
done
[ -n "$shown" ] || fail "the bar did not come out ($case_name)"
# The bar's window reaches 8 points past the screen's bottom edge, where it draws nothing: the
# bar itself stands 8 points above the edge, inside a margin of 16 (and a pixel more where a
# fractional scale rounds its place).
check_window '^Quorvelle Bar$' "$(awk -v r="$ratio" 'BEGIN { printf "%d", 8 * r + (r == int(r) ? 0 : 1) }')"
bar_box="$px $py $pw $ph"
read -r bar_x bar_y bar_w bar_h <<<"$bar_box"

# The tiles as the arrows reach them: each one's extents and name, the keyboard moved on by Right
# until every tile of the profile had it.
boxes=()
names=()
box() { e2e_focus_box "Quorvelle Bar"; }
moved() { local now; now=$(box); [ -n "$now" ] && [ "$now" != "$1" ]; }
e2e_until 30 moved "" || fail "no tile has the keyboard after the hot key ($case_name)"
current=$(box)
for i in $(seq ${#kinds[@]}); do
  boxes+=("${current%%$'\t'*}")
  names+=("${current##*$'\t'}")
  [ "$i" -eq ${#kinds[@]} ] && break
  xdotool key Right
  e2e_until 10 moved "$current" || fail "Right stopped at tile $i of ${#kinds[@]} (${names[-1]}) ($case_name)"
  current=$(box)
done
# Past the last tile the keyboard stays put: the end of the bar.
xdotool key Right
sleep 0.5 # the time given to a move that must not come
[ "$(box)" = "$current" ] || fail "Right went past the last tile to $(box) ($case_name)"

# Each tile where it is drawn: on the screen, inside the bar's window, painted (not the white root
# where nothing is drawn), and clear of every other tile.
for i in "${!boxes[@]}"; do
  read -r x y w h <<<"${boxes[$i]}"
  [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || fail "tile ${names[$i]} has no extent: ${boxes[$i]} ($case_name)"
  on_screen "${boxes[$i]}" || fail "tile ${names[$i]} at ${boxes[$i]} is off the $screen screen ($case_name)"
  [ "$x" -ge "$bar_x" ] && [ "$y" -ge "$bar_y" ] && [ $((x + w)) -le $((bar_x + bar_w)) ] \
    && [ $((y + h)) -le $((bar_y + bar_h)) ] \
    || fail "tile ${names[$i]} at ${boxes[$i]} is outside the bar's window $bar_box ($case_name)"
done
# The painted pixels of every tile, counted in one reading of the screen's memory: a line each.
mapfile -t painted < <(/usr/bin/python3 "$e2e_dir/framebuffer.py" --drawn "$fb" ${boxes[@]})
[ ${#painted[@]} -eq ${#boxes[@]} ] || fail "the screen's memory was not read: ${painted[*]} ($case_name)"
for i in "${!boxes[@]}"; do
  read -r x y w h <<<"${boxes[$i]}"
  read -r drawn area <<<"${painted[$i]}"
  [ $((drawn * 10)) -ge $((area * 9)) ] \
    || fail "tile ${names[$i]} at ${boxes[$i]}: $drawn of $area pixels drawn there ($case_name)"
  for j in "${!boxes[@]}"; do
    [ "$j" -gt "$i" ] || continue
    read -r x2 y2 w2 h2 <<<"${boxes[$j]}"
    if [ "$x" -lt $((x2 + w2)) ] && [ "$x2" -lt $((x + w)) ] && [ "$y" -lt $((y2 + h2)) ] && [ "$y2" -lt $((y + h)) ]; then
      fail "tiles ${names[$i]} (${boxes[$i]}) and ${names[$j]} (${boxes[$j]}) overlap ($case_name)"
    fi
  done
done
# Disk Doctor from its tile, reached back with Left and opened with Return.
for _ in $(seq $((${#kinds[@]} - 6))); do
  current=$(box)
  xdotool key Left
  e2e_until 10 moved "$current" || fail "Left stopped at $(box) ($case_name)"
done
[ "$(box | cut -f1)" = "${boxes[5]}" ] || fail "Left came back to $(box), not the disk tile ${names[5]} ($case_name)"
xdotool key Return
check_window '^Disk Doctor$'
xdotool key --clearmodifiers ctrl+w

# The settings, Screen Notes and the panels.
timeout 60 "$app" "pellandrine://settings" >"$work/second.log" 2>&1 || fail "the second start failed ($case_name)"
check_window '^Quorvelle Settings$'
xdotool key --clearmodifiers ctrl+w
xdotool key --clearmodifiers ctrl+alt+super+n
check_window '^Screen Notes$'
xdotool key --clearmodifiers ctrl+w
if [ "$panels" = panels ]; then
  for panel in "customize:Quorvelle Widgets" "assistant:Quorvelle Ask Buddy" "welcome:Quorvelle Welcome"; do
    timeout 60 "$app" "pellandrine://${panel%%:*}" >"$work/second.log" 2>&1 || fail "the second start failed ($case_name)"
    check_window "^${panel#*:}\$"
    xdotool key Escape
  done
fi

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status ($case_name)"
echo "PASS ($case_name)"
