#!/usr/bin/env bash
# usage: bar.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application on a virtual display with the default profiles and checks the bar from the
# outside: hidden at start, revealed when the pointer reaches the bottom edge with the profile's live
# tiles, at its place, held while the pointer stays near it, hidden after the pointer has left, with
# screenshots of both.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
# The bar as a desktop draws it: through OpenGL (Mesa's software rasteriser here), where an edge
# is smooth only if something multisamples it.
unset QT_QUICK_BACKEND

# No profile file: the application makes the default profiles. The virtual display is no built-in
# panel, so "Desk" is active: clipboard, date, weather, disk, processor, battery and clock. The
# clipboard (140), date (56), weather (128), disk (124), processor (64), battery (100) and clock
# (104) tiles are drawn, 8 apart with 8 of padding: a bar of 780 x 72 in a panel of 876 x 184
# (margins 48 + 48 across, 96 + 16 up and down), centred on the 1920 points of the display.
expected_geometry="522 904 876 184"

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"

xdotool mousemove 960 500
# The start-up's trace on: its last step is the moment by which a bar shown at launch would be out.
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"

e2e_bar_window || fail "no bar window"

mapped() { e2e_mapped "$bar"; }

e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"
mapped && fail "the bar is on screen before the pointer reached the edge"
# Centred, its bottom 8 points above the screen's bottom (the panel's bottom margin is 16).
[ "$(e2e_geometry "$bar")" = "$expected_geometry" ] || fail "bar geometry $(e2e_geometry "$bar"), expected $expected_geometry"
# Nothing reaches into the window from the outside: no title bar, no taskbar entry, every desktop.
xprop -id "$bar" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_UTILITY" || fail "bar window type"

# The bottom edge reveals it. The bounds of the waits for its coming and going are a loaded
# machine's: a quiet one takes a fraction of a second.
xdotool mousemove 600 1079
e2e_await_mapped "$bar" 1 60 || fail "the bar did not show when the pointer reached the bottom edge"
[ "$(e2e_geometry "$bar")" = "$expected_geometry" ] || fail "revealed bar geometry $(e2e_geometry "$bar")"
states=$(xprop -id "$bar" _NET_WM_STATE)
for state in _NET_WM_STATE_STICKY _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE; do
  echo "$states" | grep -q "$state" || fail "bar lacks $state: $states"
done
# The pointer moves on to the bar, then 10 points above it: within the hot zone it stays. Each rest
# is a duration: longer than the half second after which a bar left by the pointer hides.
xdotool mousemove 960 1064
sleep 0.6
xdotool mousemove 960 990
sleep 1.2
mapped || fail "the bar hid while the pointer was near it"
# The system monitor's samples (2 s apart) and its disk read, so the tiles show measured values:
# the disk tile's free space reads a number above the "0" it shows before its first read.
disk_measured() {
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  cut -f2 <<<"$e2e_texts" | grep -B1 -E '^(bytes|[KMGT]B) free$' | head -n1 | grep -qE '^[0-9.]*[1-9][0-9.]*$'
}
e2e_until 60 disk_measured || fail "the disk tile read no free space: $e2e_texts"
mapped || fail "the bar hid while the pointer was on it"
mkdir -p "$shots"
"$grab" "$shots/bar-e2e-revealed.png" 540 860 840 220 || fail "screenshot of the revealed bar"
# The processor's ring (its tile is the fifth: 1058..1122, the ring's centre at 1090, 1029),
# enlarged eight times for a look at its edge. Multisampled four times, the edge passes through
# up to five shades between the ring and the tile; a jagged edge has two. On a loaded machine the
# ring's first frame can come seconds after the bar's, so its edge is waited for.
e2e_until 20 e2e_output_at_least 4 "$grab" --colors 1075 1014 8 8 || true
"$grab" "$shots/bar-e2e-cpu-ring.png" 1066 1005 48 48 8 || fail "screenshot of the processor's ring"
shades=$("$grab" --colors 1075 1014 8 8) || fail "colours of the ring's edge"
[ "$shades" -ge 4 ] || fail "the processor's ring has a jagged edge ($shades shades over its top-left arc)"

# A right-click on a tile opens its menu ("Remove from Bar", "Customize Bar...", and with no tray
# here the status menu's commands) at the pointer, in the panels' dark look, as no desktop theme
# draws menus here: inside the menu the screen shows its card's dark grey, where Qt's stock menu is
# light. A menu too tall for the room under the pointer opens above it: the card is looked for in
# the menu's own window.
app_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | sort; }
before_menu=$(app_windows)
xdotool mousemove 1090 1029 click 3
menu_windows=""
menu_opened() {
  menu_windows=$(comm -13 <(echo "$before_menu") <(app_windows))
  [ -n "$menu_windows" ]
}
e2e_until 60 menu_opened || fail "the tile's menu has no window of its own"
read -r mx my mw mh <<<"$(e2e_geometry "$(head -n1 <<<"$menu_windows")")"
dark=0
menu_dark() {
  dark=$("$grab" --count-like $((mx + 5)) $((my + 5)) 140 32 38 38 41 4)
  [ "$dark" -ge 2500 ]
}
e2e_until 60 menu_dark || true
"$grab" "$shots/bar-e2e-tile-menu.png" "$mx" "$my" "$mw" "$mh" || true
[ "$dark" -ge 2500 ] || fail "no dark menu at the tile after a right-click ($dark of 4480 pixels dark)"
xdotool key Escape
# Off the tile, so no tooltip comes; and once the menu's window is gone, the bar is no longer held
# out by it.
xdotool mousemove 960 990
menu_closed() {
  local window
  for window in $menu_windows; do e2e_mapped "$window" && return 1; done
  return 0
}
e2e_until 60 menu_closed || fail "Escape did not close the tile's menu"

# Away: it stays for half a second, then goes (plus its exit of 0.36 s). The pause is a duration
# shorter than that half second: the bar must still be out at its end.
xdotool mousemove 960 500
sleep 0.3
mapped || fail "the bar hid at once instead of half a second after the pointer left"
e2e_await_mapped "$bar" 0 60 || fail "the bar did not hide after the pointer left"
"$grab" "$shots/bar-e2e-hidden.png" 540 860 840 220 || fail "screenshot of the hidden bar"

# And back again: each arrival at the edge reveals it.
xdotool mousemove 1500 1079
e2e_await_mapped "$bar" 1 60 || fail "the bar did not show the second time"
xdotool mousemove 1500 300
e2e_await_mapped "$bar" 0 60 || fail "the bar did not hide the second time"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/bar-e2e-revealed.png, $shots/bar-e2e-cpu-ring.png, $shots/bar-e2e-tile-menu.png, $shots/bar-e2e-hidden.png)"
