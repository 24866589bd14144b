#!/usr/bin/env bash
# usage: keys_reach.sh <path to Quorvelle> <path to e2e_screen_grab> <path to e2e_screen_notes_fixture>
#                      [kind ... | --bars <part>/<parts> | --windows]
# Every control a click presses, the keyboard reaches and a screen reader hears by name, in every
# window, popover and tile, walked the one way a keyboard user walks them (a11y.py's "keys"): every
# object of the window that offers a press over the accessibility bus is listed, Tab goes round the
# window and Shift+Tab back, the arrows go through a group's rows; the walk fails, naming the window
# and the control, for one the keys never reach, one with no name, and one whose place on the screen
# looks the same with the keyboard on it as off it (no sign of focus).
# The bar is walked with every kind of tile, a batch at a time (all would not fit along one screen),
# brought out by its hot key; each tile whose click opens a popover or a window has that walked too;
# then the application's own windows, Disk Doctor through its screens (a scan's results, their
# details, the review before the Trash) and Screen Notes over a capture. With kinds given, only
# their bars and popovers are walked. The walk also runs in parts, side by side: "--bars 1/4" walks
# the second of every four batches of the bar and nothing else, "--windows" the application's own
# windows alone.
set -euo pipefail
app=$1
grab=$2
fixture=$3
shift 3

source "$(dirname "$0")/lib.sh"
e2e_begin
data=$XDG_DATA_HOME/Pellandrine
e2e_set_default buddyLevel string '"off"'
# One finding for Disk Doctor's scan: pip's cache.
mkdir -p "$XDG_CACHE_HOME/pip/http/a"
head -c 2000000 /dev/urandom >"$XDG_CACHE_HOME/pip/http/a/blob"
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
  grep -o '^ *KIND([a-zA-Z0-9]*,' "$e2e_dir/../../PellandrineCore/dock/DockWidget.cpp" | sed 's/ *KIND(//; s/,//'
}
walk_bars=1
walk_windows=1
share=0
shares=1
case ${1:-} in
  --bars)
    [[ ${2:-} =~ ^([0-9]+)/([1-9][0-9]*)$ ]] && [ "${BASH_REMATCH[1]}" -lt "${BASH_REMATCH[2]}" ] \
      || fail "--bars takes a part of the batches as <part>/<parts>, part counted from 0: ${2:-}"
    share=${BASH_REMATCH[1]}
    shares=${BASH_REMATCH[2]}
    walk_windows=0
    shift 2
    ;;
  --windows)
    walk_bars=0
    shift
    ;;
esac
if [ $# -gt 0 ]; then kinds=("$@"); walk_windows=0; else mapfile -t kinds < <(all_kinds); fi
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
# Escape leaves a field or a control first where a window gives it that meaning (the shelf's
# search), then closes the window: close_window <title>.
close_window() {
  for _ in 1 2 3; do
    xdotool key Escape
    e2e_await_mapped "$win" 0 10 && return 0
  done
  findings+=("$1: Escape did not close it")
}
bar_has_keyboard() { [ -n "$(e2e_focused "Quorvelle Bar")" ]; }
# The bar brought out by its hot key, holding the keyboard. The key is taken a moment after the
# start, so it is pressed again while the bar did not come.
bar_out() {
  bar_has_keyboard && return 0
  for _ in 1 2 3; do
    xdotool key --clearmodifiers ctrl+alt+super+d
    e2e_until 20 bar_has_keyboard && return 0
  done
  return 1
}
on_tile() { [ "$(e2e_focused "Quorvelle Bar" | cut -f2)" = "$1" ]; }
# Moves the keyboard along the bar with Right until the tile so named has it: focus_tile <name>.
# False at the bar's end.
focus_tile() {
  local before
  for _ in $(seq 40); do
    on_tile "$1" && return 0
    before=$(e2e_focused "Quorvelle Bar")
    xdotool key Right
    e2e_until 10 _e2e_focus_moved "$before" "Quorvelle Bar" || return 1
  done
  return 1
}
# The window a tile's press opened, among those of ours on the screen: opened_by <windows before>.
visible_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | sort; }
new_window() { opened=$(comm -13 <(echo "$1") <(visible_windows) | grep -vxF "$bar_window" | head -n1); [ -n "$opened" ]; }

# ---- The bar, a batch of kinds at a time; each tile's popover or window as its press opens it.
batch=14
walked=0
for ((first = 0; walk_bars && first < ${#kinds[@]}; first += batch)); do
  [ $((first / batch % shares)) = "$share" ] || continue
  walked=$((walked + 1))
  part=("${kinds[@]:first:batch}")
  e2e_profile "Walk" a "${part[@]}"
  e2e_start_app "$app" || fail "no instance socket"
  bar_out || fail "the hot key gave the bar no keyboard (kinds ${part[*]})"
  bar_window=$(xdotool getwindowfocus)
  keys_walk "Quorvelle Bar" "the bar of ${part[*]}"
  # Each tile whose Return opens a popover or a window (its settings, the shelf, Buddy's notes, Ask
  # Buddy, the agents, the translation) is reached by the arrows and opened by Return, as a keyboard
  # user does: what it opens is walked, and Escape gives the keyboard back to the tile.
  for kind in "${part[@]}"; do
    entry=$(grep -o "KIND($kind, u\"[^\"]*\", u\"[^\"]*\", [a-z]*" "$e2e_dir/../../PellandrineCore/dock/DockWidget.cpp" || true)
    [ -n "$entry" ] || { findings+=("$kind: no such kind in the catalogue"); continue; }
    title=$(sed 's/^KIND([a-zA-Z0-9]*, u"//; s/".*//' <<<"$entry")
    [[ $entry == *", true" ]] || e2e_among "$kind" buddy agents clipboard translate || continue
    bar_out || { findings+=("$kind: the hot key gave the bar no keyboard"); continue; }
    focus_tile "$title" || { findings+=("$kind: the arrows do not reach its tile \"$title\""); continue; }
    before=$(visible_windows)
    xdotool key Return
    if e2e_until 20 new_window "$before"; then
      name=$(xdotool getwindowname "$opened" 2>/dev/null || true)
      xdotool windowfocus --sync "$opened" 2>/dev/null || true
      if [ -z "$name" ]; then
        findings+=("$kind: its Return opened a window with no name")
      elif e2e_until 30 has_keyboard "$opened"; then
        keys_walk "$name" "$kind's $name"
      else
        findings+=("$kind: $name did not take the keyboard")
      fi
      # Escape leaves a field or a control first where a window gives it that meaning (the shelf's
      # search), then closes the window.
      for _ in 1 2 3; do
        xdotool key Escape
        e2e_await_mapped "$opened" 0 10 && break
      done
      e2e_mapped "$opened" && { findings+=("$kind: Escape did not close $name"); xdotool windowunmap "$opened" 2>/dev/null || true; }
      # Closed, the window gives the keyboard back to the tile that opened it.
      e2e_until 30 on_tile "$title" || findings+=("$kind: the keyboard did not come back to its tile after $name closed: $(e2e_focused "Quorvelle Bar")")
    else
      findings+=("$kind: Return on its tile opened nothing")
    fi
  done
  e2e_stop_app
done

# A part of the bar's batches that holds none walks nothing, which passes nothing.
[ "$walk_bars" = 0 ] || [ "$walked" -gt 0 ] || fail "part $share of $shares holds none of the bar's batches"

if [ "$walk_windows" = 1 ]; then
  e2e_profile "Walk" a disk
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

  # ---- Disk Doctor, from its tile, through its screens.
  disk_doctor() {
    bar_out || return 1
    _e2e_a11y press "Disk" "Quorvelle Bar" >/dev/null || return 1
    take_window "Disk Doctor" || return 1
    keys_walk "Disk Doctor" "Disk Doctor"
    e2e_press_named "Scan" "Disk Doctor" || return 1
    e2e_wait_text "Show details" 120 "Disk Doctor" || return 1
    keys_walk "Disk Doctor" "Disk Doctor: the scan's results"
    e2e_press_named "Show details" "Disk Doctor" || return 1
    e2e_wait_text "Review…" 60 "Disk Doctor" || return 1
    keys_walk "Disk Doctor" "Disk Doctor: the details"
    e2e_press_named "Review…" "Disk Doctor" || return 1
    e2e_wait_text "Cancel" 60 "Disk Doctor" || return 1
    keys_walk "Disk Doctor" "Disk Doctor: the review before the Trash"
    xdotool key Escape
    close_window "Disk Doctor"
  }
  disk_doctor || findings+=("Disk Doctor: a screen did not come: $(e2e_read_texts "Disk Doctor" | tail -n 5 | tr '\n' '|')")
  [ -f "$XDG_CACHE_HOME/pip/http/a/blob" ] || findings+=("Disk Doctor: the walk moved the finding to the Trash")
  e2e_stop_app

  # ---- Screen Notes over a capture of the fixture's pattern.
  e2e_notes_start "$app" "$fixture"
  for _ in 1 2 3; do
    xdotool key --clearmodifiers ctrl+alt+super+n
    e2e_await_window '^Screen Notes$' && break
  done
  if take_window "Screen Notes" && e2e_wait_text "Capture 1 of 1" 60 "Screen Notes"; then
    keys_walk "Screen Notes" "Screen Notes"
  else
    findings+=("Screen Notes: no capture came from its hot key")
  fi
  e2e_stop_app
fi

# Every round as the keys went, for the reader of a failure or of a pass.
cat "$work/walks.log"
if [ "${#findings[@]}" -gt 0 ]; then
  printf '%s\n' "${findings[@]}" >&2
  fail "${#findings[@]} controls the keys do not reach, name or show (above; every round in the walks log)"
fi
echo "PASS"
