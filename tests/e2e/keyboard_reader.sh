#!/usr/bin/env bash
# usage: keyboard_reader.sh <path to Quorvelle>
# What the keys and a screen reader store, against a click, in the windows where a value is kept
# (every window's Tab round, names and focus sign are walked by keys_reach.sh):
# - where the keyboard starts in a window that opens (the to-do field, the translate window's way
#   to its settings);
# - what the keys, a screen reader's press or its change of a value store is what a click stores:
#   a to-do added by Return after the round, a stepper's step, the settings' Position, the volume,
#   the shelf's Clear menu entries (chosen by a press);
# - a drop-down list of the settings closed by Return or Escape leaves the keyboard on its box, and
#   Tab goes on from there;
# - a gallery entry reads as one push button, with none of its preview's buttons offered, and a
#   press adds its widget;
# - Shift+F10 on a tile of the bar brought out by its hot key opens the menu a right click opens,
#   beside that tile rather than at the pointer.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
data=$XDG_DATA_HOME/Pellandrine
profiles=$data/profiles.json
library=$data/Clipboard/library.json
e2e_fail_logs=("defaults" "$defaults" "profiles" "$profiles" "sound server" "$work/pulse.log")
e2e_set_default buddyLevel string '"off"'
e2e_set_default pomodoroFocus integer 25
e2e_profile --no-trigger Keys f todo habits pomodoro translate clipboard disk volume tally
cat >"$data/todos.json" <<'JSON'
[{"id": "b0000000-0000-4000-8000-000000000001", "isDone": false, "title": "Send the invoice"}]
JSON

e2e_sound_server "module-null-sink sink_name=out sink_properties=device.description=Test_Out" \
  || fail "the sound server did not start"
pactl set-default-sink out || fail "pactl could not reach the sound server"
pactl set-sink-volume out 25%
sink_volume() { pactl get-sink-volume out | head -n1 | grep -o '[0-9]*%' | head -n1; }

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

stored() { python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value")))' "$defaults" "$1"; }

# The "role<TAB>name" of the control with the keyboard in the window.
focused() { e2e_focused "$1" | cut -f1,2; }
_moved_from() { local now; now=$(focused "$2"); [ -n "$now" ] && [ "$now" != "$1" ]; }
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
# Waits for the window and gives it the keyboard, as the window manager does for a window opened.
take_window() {
  e2e_await_window "^$1\$" || fail "no $1 window"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  e2e_until 60 has_keyboard "$win" || fail "the $1 window did not take the keyboard"
}
close_window() {
  xdotool key Escape
  e2e_await_mapped "$win" 0 30 || fail "Escape did not close $1"
}
open_tile() {
  e2e_reveal_bar || fail "the bar did not come out"
  e2e_press_named "$1" "Quorvelle Bar" || fail "no $1 tile: $(e2e_read_texts "Quorvelle Bar")"
  take_window "$2"
}

# ---- The windows, each from its way in.
# To-Do: the field has the keyboard; Return adds what was typed.
open_tile "To-Do" "Quorvelle Widget Settings"
e2e_until 30 e2e_output_is $'text\tNew task' focused "Quorvelle Widget Settings" || fail "the to-do field does not have the keyboard: $(focused "Quorvelle Widget Settings")"
xdotool type --delay 30 "Buy milk"
xdotool key Return
e2e_until 30 grep -q '"Buy milk"' "$data/todos.json" || fail "Return added nothing: $(cat "$data/todos.json")"
close_window "To-Do"

# Habits: one added by Return, then the round.
open_tile "Habits" "Quorvelle Widget Settings"
xdotool type --delay 30 "Read"
xdotool key Return
e2e_until 30 grep -q '"Read"' "$data/habits.json" || fail "Return added no habit"
e2e_wait_text "Mark Read done today" 30 "Quorvelle Widget Settings" || fail "the habit's check is not named by it: $e2e_texts"
close_window "Habits"

# The focus timer's steppers: named by their rows; a press steps as a click does.
open_tile "Focus Timer" "Quorvelle Widget Settings"
e2e_tab_to "Increase Focus" "Quorvelle Widget Settings" || fail "Tab does not reach the steppers: $(focused "Quorvelle Widget Settings")"
before=$(stored pomodoroFocus)
xdotool key space
stepped() { [ "$(stored pomodoroFocus)" != "$before" ]; }
e2e_until 30 stepped || fail "Space on Increase Focus stored nothing"
by_keys=$(stored pomodoroFocus)
e2e_click_named "Decrease Focus" "Quorvelle Widget Settings" || fail "no Decrease Focus"
e2e_until 30 e2e_output_is "$before" stored pomodoroFocus || fail "a click on Decrease Focus left $(stored pomodoroFocus)"
e2e_press_named "Increase Focus" "Quorvelle Widget Settings" || fail "no Increase Focus to press"
e2e_until 30 e2e_output_is "$by_keys" stored pomodoroFocus || fail "a press stored $(stored pomodoroFocus), the keys $by_keys"
close_window "Focus Timer"

# Translate without its service: the text has the keyboard, and the way to set the service up is
# one stop of the round.
e2e_reveal_bar || fail "the bar did not come out"
e2e_click_named "Translate" "Quorvelle Bar" || fail "no translate tile"
take_window "Quorvelle Translate"
e2e_until 30 e2e_output_is $'text\tText to translate' focused "Quorvelle Translate" \
  || fail "without the service, the keyboard is on: $(focused "Quorvelle Translate")"
close_window "Translate"

# The shelf: the Clear menu's entries chosen by a press, as by a click.
printf '%s' "first clip" | xclip -selection clipboard
e2e_until 60 grep -qsF "first clip" "$library" || fail "the history did not take the first clip"
open_tile "Clipboard" "Quorvelle Clipboard"
_gone() { ! _e2e_find_named "$1" "Quorvelle Clipboard"; }
clips() { python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1])).get("items", [])))' "$library" 2>/dev/null || echo 0; }
e2e_press_named "Clear clips" "Quorvelle Clipboard" || fail "no Clear clips button"
e2e_press_named "Clear Older Than a Day" "Quorvelle Clipboard" || fail "the Clear menu's entry is not in the tree"
e2e_until 30 _gone "Clear Older Than a Day" || fail "a press on Clear Older Than a Day left the menu open"
[ "$(clips)" -ge 1 ] || fail "Clear Older Than a Day took today's clip"
e2e_press_named "Clear clips" "Quorvelle Clipboard" || fail "no Clear clips button"
e2e_press_named "Clear All" "Quorvelle Clipboard" || fail "no Clear All to press"
e2e_until 30 e2e_output_is 0 clips || fail "a press on Clear All left $(clips) clips"
printf '%s' "second clip" | xclip -selection clipboard
e2e_until 60 grep -qsF "second clip" "$library" || fail "the history did not take the second clip"
e2e_click_named "Clear clips" "Quorvelle Clipboard" || fail "no Clear clips button to click"
e2e_click_named "Clear All" "Quorvelle Clipboard" || fail "no Clear All to click"
e2e_until 30 e2e_output_is 0 clips || fail "a click on Clear All left $(clips) clips"
close_window "the shelf"

# ---- The gallery: the buttons a preview draws are not offered as controls; its entry is one push
# button, which a press adds to the bar and takes off again.
timeout 60 "$app" "pellandrine://customize" >>"$work/second.log" 2>&1 || fail "the second start failed"
take_window "Quorvelle Widgets"
widgets() { python3 -c 'import json,sys; print(" ".join(i["widget"] for i in json.load(open(sys.argv[1]))[0]["items"]))' "$profiles" 2>/dev/null || true; }
holds() { [[ " $(widgets) " == *" $1 "* ]]; }
lacks() { ! holds "$1"; }
entry_shown() { e2e_read_texts "Quorvelle Widgets" | grep -qxF "push button	$1"; }
for row in "hackerNews|Hacker News|Open the story" "bluetooth|Bluetooth|Open the Bluetooth settings" \
  "nowPlaying|Now Playing|Connect"; do
  IFS='|' read -r kind title control <<<"$row"
  xdotool key ctrl+a
  xdotool type --delay 20 "$title"
  e2e_until 30 entry_shown "$title" || fail "the search did not show the $title entry: $(e2e_read_texts "Quorvelle Widgets")"
  ! e2e_read_texts "Quorvelle Widgets" | grep -qF "$control" || fail "the $title preview offers \"$control\": $(e2e_read_texts "Quorvelle Widgets")"
  dimmed=$(_e2e_a11y dimmed "Quorvelle Widgets")
  [ -z "$dimmed" ] || fail "the $title preview offers controls that do nothing: $dimmed"
  e2e_press_named "$title" "Quorvelle Widgets" || fail "cannot press the $title entry"
  e2e_until 30 holds "$kind" || fail "a press on the $title entry did not add it: $(widgets)"
  e2e_press_named "$title" "Quorvelle Widgets" || fail "cannot press the $title entry again"
  e2e_until 30 lacks "$kind" || fail "a second press on the $title entry left it: $(widgets)"
done
close_window "the gallery"

# ---- Settings: the Position chosen by the keys as by a click.
timeout 60 "$app" >>"$work/second.log" 2>&1 || fail "the second start failed"
take_window "Quorvelle Settings"
# The list, opened by Space, is closed by a key (Return chooses, Escape does not): the keyboard is
# back on the Position, and Tab and Shift+Tab go on from there without a click.
visible_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | sort; }
# Sets opened to the window of ours that came on the screen since <windows before>.
new_window() { opened=$(comm -13 <(echo "$1") <(visible_windows) | head -n1); [ -n "$opened" ]; }
no_new_window() { ! new_window "$1"; }
on_position() { e2e_output_is $'combo box\tPosition' focused "Quorvelle Settings"; }
close_list_by() { # <keys>
  local before
  before=$(visible_windows)
  xdotool key space
  e2e_until 30 new_window "$before" || fail "Space on the Position opened no list"
  xdotool key "$@"
  e2e_until 30 no_new_window "$before" || fail "$* left the Position's list open"
  e2e_until 30 on_position || fail "after $*, the keyboard is not back on the Position: $(focused "Quorvelle Settings")"
  xdotool key Tab
  e2e_until 10 _moved_from $'combo box\tPosition' "Quorvelle Settings" || fail "Tab after $* on the Position's list went nowhere"
  xdotool key shift+Tab
  e2e_until 10 on_position || fail "Shift+Tab after $* did not come back to the Position: $(focused "Quorvelle Settings")"
}
e2e_press_named "General" "Quorvelle Settings" || fail "no General tab"
e2e_tab_to "Position" "Quorvelle Settings" || fail "Tab does not reach the Position"
close_list_by Down Return
stored_edge() { [ "$(stored dockEdge)" != null ]; }
e2e_until 30 stored_edge || fail "the keys stored no Position"
by_keys=$(stored dockEdge)
close_list_by Down Escape
[ "$(stored dockEdge)" = "$by_keys" ] || fail "Escape on the Position's list stored $(stored dockEdge)"
# The pointer: the list opens in a window of its own under the box, its rows 24 high below a
# padding of 5. Back to the first row, then the keys' row again.
click_row() { # <row>
  local before lx ly lw
  before=$(visible_windows)
  # The second item so named: the first is its label.
  e2e_click_named "Position" "Quorvelle Settings" 2 || fail "no Position to click"
  e2e_until 30 new_window "$before" || fail "a click on the Position opened no list"
  read -r lx ly lw _ <<<"$(e2e_geometry "$opened")"
  xdotool mousemove $((lx + lw / 2)) $((ly + 5 + 24 * $1 + 12)) click 1
  e2e_until 30 no_new_window "$before" || fail "the list stayed open after the click on its row $1"
}
click_row 0
e2e_until 30 e2e_output_is '"bottom"' stored dockEdge || fail "a click on the first row stored $(stored dockEdge)"
click_row 1
e2e_until 30 e2e_output_is "$by_keys" stored dockEdge || fail "a click stored $(stored dockEdge), the keys $by_keys"
close_window "the settings"

# ---- The bar by its hot key: the volume's slider by the keys and the bus, as a click sets it; then
# Shift+F10 on a tile opens the menu a right click opens.
xdotool key ctrl+alt+super+d
bar_has_keyboard() { [ -n "$(focused "Quorvelle Bar")" ]; }
e2e_until 30 bar_has_keyboard || fail "the hot key gave the bar no keyboard"
# The volume's tile and its slider share the name: Tab goes on to the slider.
on_slider() { e2e_output_is $'slider\tVolume' focused "Quorvelle Bar"; }
for _ in 1 2 3; do
  on_slider && break
  e2e_tab_to "Volume" "Quorvelle Bar" || break
done
on_slider || fail "Tab does not reach the volume's slider: $(focused "Quorvelle Bar")"
xdotool key Right
e2e_until 30 e2e_output_is "30%" sink_volume || fail "Right set the volume to $(sink_volume)"
xdotool key Page_Down
e2e_until 30 e2e_output_is "20%" sink_volume || fail "Page Down set the volume to $(sink_volume)"
_e2e_a11y set-value "Volume" 50 "Quorvelle Bar" || fail "the bus could not set the volume"
e2e_until 30 e2e_output_is "50%" sink_volume || fail "the bus set the volume to $(sink_volume)"
pactl set-sink-volume out 25%
# The tile shares the slider's name, but is read only while it has the keyboard itself.
e2e_locate_named "Volume" "Quorvelle Bar" || fail "no volume slider to click"
xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2)) click 1
e2e_until 30 e2e_output_is "50%" sink_volume || fail "a click in the middle set the volume to $(sink_volume)"
# The menu opens beside the tile the keyboard is on (the bar is on the edge the keys chose), clear
# of it, not at the pointer resting elsewhere.
xdotool mousemove 100 100
e2e_locate_named "Volume" "Quorvelle Bar" || fail "no volume slider"
before=$(visible_windows)
xdotool key shift+F10
e2e_until 30 new_window "$before" || fail "Shift+F10 on the volume tile opened no menu"
read -r mx my mw mh <<<"$(e2e_geometry "$opened")"
gap() { local a=$(($3 - ($1 + $2))) b=$(($1 - ($3 + $4))); echo $((a > b ? (a > 0 ? a : 0) : (b > 0 ? b : 0))); }
gap_x=$(gap "$nx" "$nw" "$mx" "$mw")
gap_y=$(gap "$ny" "$nh" "$my" "$mh")
[ "$gap_x" -le 40 ] && [ "$gap_y" -le 40 ] && [ $((gap_x + gap_y)) -gt 0 ] \
  || fail "the menu opened at $mx,$my (${mw}x$mh), the volume slider is at $nx,$ny (${nw}x$nh)"
e2e_menu_choose "Remove from Bar" || fail "Shift+F10 on the volume tile opened no menu with Remove from Bar: $e2e_menu"
holds_volume() { grep -q '"volume"' "$profiles"; }
lost_volume() { ! holds_volume; }
e2e_until 30 lost_volume || fail "Remove from Bar chosen after Shift+F10 left the volume"

# A tile with a menu of its own (the tally's Reset) shows that one to Shift+F10, beside the tile too,
# and it also offers Remove from Bar.
e2e_until 30 bar_has_keyboard || { xdotool key ctrl+alt+super+d; e2e_until 30 bar_has_keyboard; } \
  || fail "the bar did not keep the keyboard after its menu"
e2e_tab_to "Tally Counter" "Quorvelle Bar" || fail "Tab does not reach the tally tile: $(focused "Quorvelle Bar")"
e2e_locate_named "Tally Counter" "Quorvelle Bar" || fail "no tally tile"
before=$(visible_windows)
xdotool key shift+F10
e2e_until 30 new_window "$before" || fail "Shift+F10 on the tally tile opened no menu"
read -r mx my mw mh <<<"$(e2e_geometry "$opened")"
gap_x=$(gap "$nx" "$nw" "$mx" "$mw")
gap_y=$(gap "$ny" "$nh" "$my" "$mh")
[ "$gap_x" -le 40 ] && [ "$gap_y" -le 40 ] \
  || fail "the tally's menu opened at $mx,$my (${mw}x$mh), the tile is at $nx,$ny (${nw}x$nh)"
e2e_menu_choose "Remove from Bar" || fail "the tally's own menu has no Remove from Bar: $e2e_menu"
lost_tally() { ! grep -q '"tally"' "$profiles"; }
e2e_until 30 lost_tally || fail "Remove from Bar in the tally's menu left the tally"
echo "PASS"
