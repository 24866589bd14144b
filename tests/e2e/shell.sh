#!/usr/bin/env bash
# usage: shell.sh <path to Quorvelle> <path to tray_host> <path to key_holder> <screenshot folder>
# Starts the application on a virtual display and a session bus of its own, with a stand-in panel
# tray on the bus and another program holding one of the application's hot keys, and checks from the
# outside: the status item's menu as a panel reads it, the bar's hot key (also with Num Lock and
# Caps Lock on), the bar brought out by it taking the keyboard (the arrows between its tiles, Return
# opening the tile with the focus, Escape hiding it and handing the keyboard back to the window that
# had it), the refused hot key logged once, a pin handed over by a second start through the
# URL scheme, hostile links changing nothing, the icon as the panel gets it, and quitting from the menu.
set -euo pipefail
app=$1
tray=$2
holder=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin

# The virtual screen is no built-in display, so the automatic choice is "Travel"; "Desk" is only
# ever active when pinned.
cat >"$XDG_DATA_HOME/Pellandrine/profiles.json" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Travel", "trigger": "external", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock"},
  {"id": "a0000000-0000-4000-8000-000000000003", "widget": "weather"},
  {"id": "a0000000-0000-4000-8000-000000000004", "widget": "countdown"}]},
 {"id": "22222222-2222-4222-8222-222222222222", "name": "Desk", "items": [
  {"id": "a0000000-0000-4000-8000-000000000002", "widget": "weather"}]}]
JSON

e2e_display

e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"

e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

# Another program holds Alt+Super+V (V is key code 55; Alt is Mod1 = 8, Super is Mod4 = 64).
"$holder" 55 72 >"$work/holder.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 grep -qs held "$work/holder.log" || fail "the key holder did not start: $(cat "$work/holder.log")"

xdotool mousemove 960 400
e2e_start_app_in_tray "$app"

# The tray asks the item over the bus and gives up on an answer after 5 s; the application may be
# busy that long while it starts on a loaded machine, so a reading is tried again until it comes.
menu() { "$tray" menu "$item" 2>>"$work/tray.log"; }
got=""
_menu_head_is() {
  got=$(menu | head -n6 | tr '\n' '|')
  [ "$got" = "$1" ]
}
expect_menu_head() {
  e2e_until 30 _menu_head_is "$1" || fail "menu starts with '$got', expected '$1'"
}
_read_menu() { got=$(menu); }

# The status menu as a panel reads it.
expected=$(printf '%s\n' "~Active: Travel" "~External display connected" "---" "(x) Auto (by display)" \
  "( ) Pin Travel" "( ) Pin Desk" "---" "Clipboard Shelf	Alt+Super+V" "AI Agents (0 working)" \
  "Customize Bar…" "Disk Doctor…" "Welcome Guide…" "Check for Updates…" "---" "Settings…	Control+," \
  "Quit Quorvelle	Control+Q")
e2e_until 60 _read_menu || fail "the menu could not be read: $(tail -n3 "$work/tray.log")"
[ "$got" = "$expected" ] || fail "menu:
$got
expected:
$expected"

# The refused hot key is logged once; the others are in place.
[ "$(grep -c 'cannot register the hot key Alt+Super+V' "$work/app.log")" = 1 ] || fail "refused hot key not logged once"
grep 'cannot register the hot key' "$work/app.log" | grep -v 'Alt+Super+V' && fail "another hot key was refused"

# Ctrl+Alt+Super+D brings the bar out and keeps it there with the pointer far away; again hides it.
e2e_bar_window || fail "no bar window"
mapped() { e2e_mapped "$bar"; }
mapped && fail "the bar is out before the hot key"
press_bar_key() { xdotool key --clearmodifiers ctrl+alt+super+d; }
press_bar_key
e2e_await_mapped "$bar" 1 30 || fail "the hot key did not bring the bar out"
# Toggled open it stays: a second and a half with the pointer away, longer than the bar's own
# half second before it hides, is what that is judged on.
sleep 1.5
mapped || fail "the bar hid while toggled open"
press_bar_key
e2e_await_mapped "$bar" 0 30 || fail "the hot key did not hide the bar again"
# With Num Lock on, then Caps Lock as well, the same key still works.
xdotool key Num_Lock
press_bar_key
e2e_await_mapped "$bar" 1 30 || fail "the hot key did nothing with Num Lock on"
xdotool key Caps_Lock
press_bar_key
e2e_await_mapped "$bar" 0 30 || fail "the hot key did nothing with Num Lock and Caps Lock on"
xdotool key Caps_Lock Num_Lock

# Brought out by the hot key, the bar takes the keyboard from the window that had it: the focus on
# its first tile, the arrows along its tiles (the ends stay put), Escape hides it, and the keyboard
# is back where it was.
e2e_app_window Notes 300x100+100+100
other=$found
xdotool windowfocus --sync "$other"
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
e2e_until 30 has_keyboard "$other" || fail "the other program's window did not take the keyboard"
focus_on() { e2e_output_is "push button	$1" e2e_focused "Quorvelle Bar"; }
press_bar_key
e2e_await_mapped "$bar" 1 30 || fail "the hot key did not bring the bar out for the keyboard"
e2e_until 30 has_keyboard "$bar" || fail "the bar brought out by its hot key did not take the keyboard"
e2e_until 30 focus_on Clock || fail "the bar's first tile does not have the focus: $(e2e_focused "Quorvelle Bar")"
for step in Right:Weather Right:Countdown Right:Countdown Left:Weather Left:Clock Left:Clock Down:Weather; do
  xdotool key "${step%%:*}"
  e2e_until 30 focus_on "${step#*:}" || fail "${step%%:*} left the focus on: $(e2e_focused "Quorvelle Bar"), not ${step#*:}"
done
xdotool key Escape
e2e_await_mapped "$bar" 0 30 || fail "Escape did not hide the bar"
e2e_until 30 has_keyboard "$other" || fail "the hidden bar did not hand the keyboard back: $(xdotool getwindowfocus)"
# Return opens the tile with the focus as a click does: the countdown's settings.
press_bar_key
e2e_until 30 has_keyboard "$bar" || fail "the bar brought out again did not take the keyboard"
e2e_until 30 focus_on Clock || fail "the bar brought out again has the focus on: $(e2e_focused "Quorvelle Bar")"
xdotool key Right Right
e2e_until 30 focus_on Countdown || fail "the arrows left the focus on: $(e2e_focused "Quorvelle Bar")"
xdotool key Return
e2e_await_window '^Quorvelle Widget Settings$' || fail "Return on the countdown tile opened no settings"
e2e_wait_text Countdown 30 "Quorvelle Widget Settings" || fail "Return opened other settings: $e2e_texts"
e2e_until 30 has_keyboard "$win" || fail "the countdown's settings did not take the keyboard"
xdotool key Escape
e2e_await_mapped "$win" 0 30 || fail "Escape did not close the countdown's settings"
press_bar_key
e2e_await_mapped "$bar" 0 30 || fail "the hot key did not hide the bar after its tile's settings"

# A second start hands its link over and ends; the running instance pins Desk.
timeout 60 "$app" "pellandrine://pin/Desk" >"$work/second.log" 2>&1 || fail "the second start failed: $(cat "$work/second.log")"
expect_menu_head "~Active: Desk|~External display connected|---|( ) Auto (by display)|( ) Pin Travel|(x) Pin Desk|"
# Hostile or unknown links change nothing.
for link in 'pellandrine://pin/%ZZ' 'pellandrine://Pin/Travel' "pellandrine://pin/$(head -c 3000 /dev/zero | tr '\0' 'x')"; do
  timeout 60 "$app" "$link" >>"$work/second.log" 2>&1 || fail "a second start with a bad link failed"
done
# A bad link changes nothing there is to wait for: half a second for a change to show, were there
# one.
sleep 0.5
expect_menu_head "~Active: Desk|~External display connected|---|( ) Auto (by display)|( ) Pin Travel|(x) Pin Desk|"
# The menu's own picker returns to the automatic choice.
e2e_tray_click "Auto (by display)"
expect_menu_head "~Active: Travel|~External display connected|---|(x) Auto (by display)|( ) Pin Travel|( ) Pin Desk|"

# The icon as the panel gets it: the bar symbol with no count.
mkdir -p "$shots"
e2e_until 20 "$tray" icon "$item" "$shots/status-item-e2e.png" 2>>"$work/tray.log" \
  || fail "the tray could not read the icon: $(tail -n1 "$work/tray.log")"

kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
e2e_tray_click "Quit Quorvelle"
status=0
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
e2e_until 60 app_ended || fail "Quit Quorvelle did not end the application"
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Quit"
echo "PASS (screenshot: $shots/status-item-e2e.png)"
