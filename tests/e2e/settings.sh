#!/usr/bin/env bash
# usage: settings.sh <path to Quorvelle> <path to tray_host>
# The settings window of the real application: "Settings…" in the status menu opens it on General,
# 620 by 460; Position Left stores "left" and moves the bar to the left edge; one step of the
# clipboard's limit stores 350; "+" in Profiles adds a profile to profiles.json; the chosen tab is
# stored for the next launch, and quitting after every tab was shown leaks nothing.
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_session_bus || fail "no session bus"

e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' "$defaults" "$1"; }
await_stored() { e2e_until 60 e2e_output_is "$2" stored "$1"; }
profile_count() { python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' "$profiles"; }

start() { e2e_start_app_in_tray "$app"; }
open_settings() {
  e2e_tray_click "Settings…"
  e2e_await_window '^Quorvelle Settings$' || fail "no settings window"
  window=$win
}
# A click in the settings window: the window's content exists before it is shown, and X hands the
# clicks to it in turn, so each click is checked by what it does (a list opening, a value stored).
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

start
open_settings
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "620x460" ] || fail "the window is $geometry"
[ -z "$(stored settingsTab)" ] || fail "opening the window stored a tab"

# General: Position (its button at the right of the first row), then Left, the second entry. The
# bar's window moves to the left edge and stands upright there, centred on the screen's height.
bar=$(xdotool search --all --pid "$app_pid" --name '^Quorvelle Bar$' 2>/dev/null | head -n1 || true)
[ -n "$bar" ] || fail "no bar window"
bar_geometry() { e2e_geometry "$bar"; }
read -r bx by bw bh < <(bar_geometry)
[ "$by" -gt 540 ] && [ "$bw" -gt "$bh" ] || fail "the bar is not lying along the bottom edge at first: $bx $by $bw $bh"
windows=$(_e2e_visible_windows)
click_at 514 121
e2e_until 60 _e2e_more_windows "$windows" || fail "the Position button opened no list"
click_at 514 179
await_stored dockEdge left || fail "Position Left stored '$(stored dockEdge)'"
at_left() {
  read -r bx by bw bh < <(bar_geometry)
  [ "$bx" -le 0 ] && [ "$bx" -ge -16 ] && [ "$bh" -gt "$bw" ] && [ $((by + bh / 2 - 540)) -ge -2 ] && [ $((by + bh / 2 - 540)) -le 2 ]
}
e2e_until 60 at_left || fail "the bar did not move to the left edge: $(bar_geometry)"
# Brought out there by its hot key, it shows at the left edge.
xdotool key --clearmodifiers ctrl+alt+super+d
e2e_await_mapped "$bar" 1 21 || fail "the bar did not come out at the left edge"
at_left || fail "the bar came out away from the left edge: $(bar_geometry)"
xdotool key --clearmodifiers ctrl+alt+super+d

# Clipboard: one step of "Keep 300 items" up writes 350.
click_at 310 28
await_stored settingsTab clipboard || fail "the Clipboard tab was not stored"
click_at 570 206
await_stored clipboardLimit 350 || fail "one step up stored '$(stored clipboardLimit)'"

# Profiles: "+" under the list.
click_at 237 28
await_stored settingsTab profiles || fail "the Profiles tab was not stored"
click_at 18 440
e2e_until 60 e2e_output_is 3 profile_count || fail "profiles.json holds $(profile_count) profiles, not 3"
[ "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[-1]["name"])' "$profiles")" = "New Profile" ] \
  || fail "no New Profile in profiles.json"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
# The next launch opens the tab chosen last.
start
open_settings
[ "$(stored settingsTab)" = profiles ] || fail "the chosen tab was not kept"
e2e_stop_app
echo "PASS"
