#!/usr/bin/env bash
# usage: keys_reach.sh <path to Quorvelle> <path to e2e_screen_grab> [kind ...]
# Every control a click presses, the keyboard reaches and a screen reader hears by name, in every
# window, popover and tile, walked the one way a keyboard user walks them (a11y.py's "keys"): every
# object of the window that offers a press over the accessibility bus is listed, Tab goes round the
# window and Shift+Tab back, the arrows go through a group's rows; the walk fails, naming the window
# and the control, for one the keys never reach, one with no name, and one whose place on the screen
# looks the same with the keyboard on it as off it (no sign of focus).
# The bar is walked with every kind of tile, a batch at a time (all would not fit along one screen),
# brought out by its hot key; each tile whose click opens a popover or a window has that walked too;
# then the application's own windows. With kinds given, only their bars and popovers are walked.
set -euo pipefail
app=$1
grab=$2
shift 2

source "$(dirname "$0")/lib.sh"
e2e_begin
data=$XDG_DATA_HOME/Pellandrine
e2e_set_default buddyLevel string '"off"'
e2e_fail_logs=("accessibility" "$work/a11y.log" "walks" "$work/walks.log")

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
e2e_sound_server "module-null-sink sink_name=out sink_properties=device.description=Test_Out" \
  || fail "the sound server did not start"
pactl set-default-sink out || fail "pactl could not reach the sound server"

# Every kind the gallery offers, in its order: the catalogue is read from the application's own
# core source, so a new kind is walked without a change here.
all_kinds() {
  grep -o 'KIND([a-zA-Z0-9]*,' "$e2e_dir/../../PellandrineCore/dock/DockWidget.cpp" | sed 's/KIND(//; s/,//'
}
if [ $# -gt 0 ]; then kinds=("$@"); else mapfile -t kinds < <(all_kinds); fi
[ "${#kinds[@]}" -ge 1 ] || fail "no kinds to walk"

findings=()
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
# Walks the window with the keys: keys_walk <window title> <what it is, for the report>. The
# faults go to `findings`, each named by the window and the control.
keys_walk() {
  local out status=0
  out=$(/usr/bin/python3 "$e2e_dir/a11y.py" "$app_pid" keys "$1" "$grab" 2>>"$work/a11y.log") || status=$?
  printf '== %s (%s)\n%s\n' "$2" "$1" "$out" >>"$work/walks.log"
  [ "$status" = 0 ] || [ "$status" = 5 ] || findings+=("$2: the walk could not read the window ($status)")
  while IFS= read -r line; do
    case $line in
      unreached*|unnamed*|unseen*|stuck*) findings+=("$2: ${line//$'\t'/ }") ;;
    esac
  done <<<"$out"
}
# Waits for the window so named to be on the screen and to hold the keyboard (given to it as the
# window manager gives it to a window that opens): take_window <title>.
take_window() {
  e2e_await_window "^$1\$" || return 1
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  e2e_until 60 has_keyboard "$win"
}
close_window() {
  xdotool key Escape
  e2e_await_mapped "$win" 0 30 || findings+=("$1: Escape did not close it")
}
bar_has_keyboard() { [ -n "$(e2e_focused "Quorvelle Bar")" ]; }
bar_out() {
  xdotool key ctrl+alt+super+d
  e2e_until 30 bar_has_keyboard
}
# The window a tile's press opened, among those of ours on the screen: opened_by <windows before>.
visible_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | sort; }
new_window() { opened=$(comm -13 <(echo "$1") <(visible_windows) | grep -vxF "$bar_window" | head -n1); [ -n "$opened" ]; }

# ---- The bar, a batch of kinds at a time; each tile's popover or window as its press opens it.
batch=14
for ((first = 0; first < ${#kinds[@]}; first += batch)); do
  part=("${kinds[@]:first:batch}")
  e2e_profile "Walk" w "${part[@]}"
  e2e_start_app "$app" || fail "no instance socket"
  bar_out || fail "the hot key gave the bar no keyboard (kinds ${part[*]})"
  bar_window=$(xdotool getwindowfocus)
  keys_walk "Quorvelle Bar" "the bar of ${part[*]}"
  # Each tile pressed through the bus, as a screen reader does (a keyboard user by Return): what it
  # opens is walked.
  for kind in "${part[@]}"; do
    bar_out || { findings+=("$kind: the hot key gave the bar no keyboard"); continue; }
    before=$(visible_windows)
    title=$(grep -o "KIND($kind, u\"[^\"]*\"" "$e2e_dir/../../PellandrineCore/dock/DockWidget.cpp" | sed 's/.*u"//; s/"$//')
    _e2e_a11y press "$title" "Quorvelle Bar" >/dev/null 2>&1 || continue
    if e2e_until 10 new_window "$before"; then
      name=$(xdotool getwindowname "$opened" 2>/dev/null || true)
      xdotool windowfocus --sync "$opened" 2>/dev/null || true
      if [ -z "$name" ]; then
        findings+=("$kind: its press opened a window with no name")
      elif e2e_until 30 has_keyboard "$opened"; then
        keys_walk "$name" "$kind's $name"
      else
        findings+=("$kind: $name did not take the keyboard")
      fi
      xdotool key Escape
      e2e_await_mapped "$opened" 0 30 || { xdotool windowunmap "$opened" 2>/dev/null || true; }
    fi
  done
  e2e_stop_app
done

if [ $# -eq 0 ]; then
  e2e_profile "Walk" w clock
  e2e_start_app "$app" || fail "no instance socket"
  # ---- The application's own windows, each entered where the user enters.
  for row in "Quorvelle Settings|" "Quorvelle Widgets|pellandrine://customize" \
    "Quorvelle Ask Buddy|pellandrine://assistant" "Quorvelle AI Agents|pellandrine://agents" \
    "Quorvelle Clipboard|pellandrine://clipboard" "Quorvelle Welcome|pellandrine://welcome"; do
    IFS='|' read -r title link <<<"$row"
    if [ -n "$link" ]; then timeout 60 "$app" "$link" >>"$work/second.log" 2>&1 || true
    else timeout 60 "$app" >>"$work/second.log" 2>&1 || true; fi
    if take_window "$title"; then
      if [ "$title" = "Quorvelle Settings" ]; then
        for tab in General Profiles Clipboard Agents Buddy; do
          e2e_press_named "$tab" "$title" || { findings+=("Settings: no $tab tab"); continue; }
          keys_walk "$title" "Settings: $tab"
        done
      else
        keys_walk "$title" "$title"
      fi
      close_window "$title"
    else
      findings+=("$title: did not open from ${link:-a second start}")
    fi
  done
  e2e_stop_app
fi

if [ "${#findings[@]}" -gt 0 ]; then
  printf '%s\n' "${findings[@]}" >&2
  fail "${#findings[@]} controls the keys do not reach, name or show (above; every round in the walks log)"
fi
echo "PASS"
