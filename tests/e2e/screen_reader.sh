#!/usr/bin/env bash
# usage: screen_reader.sh <path to Quorvelle> <path to tray_host>
# A screen reader's press, made through the accessibility bus alone, does what a click does. Each
# part is a table walked twice, once by the bus and once by the pointer, and the two compared:
# - every switch on every tab of the settings: what it stores (defaults.json, and the autostart
#   entry for "Launch at login"), and its checked state as a screen reader hears it;
# - the gallery's entries of every kind whose tile opens something on a click: each adds its widget
#   to the bar's profile as a click does;
# - each such tile on the bar, a group of them at a time: a press opens the window a click opens
#   (the widget's settings, Disk Doctor, the clipboard shelf);
# - the bar, hidden again: its tiles and controls do nothing when pressed (a to-do stays open, no
#   settings open).
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- the screen reads" >&2; e2e_read_texts >&2 || true
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  echo "--- accessibility log" >&2; cat "$work/a11y.log" >&2 || true
  echo "--- defaults" >&2; cat "$defaults" >&2 || true
  echo "--- profiles" >&2; cat "$profiles" >&2 || true
  exit 1
}
e2e_begin
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
todos=$XDG_DATA_HOME/Pellandrine/todos.json
e2e_set_default buddyLevel string '"off"'
# The weather is on the bar from the start: its title names several of the gallery's weather kinds.
e2e_profile Desk c clock weather
cat >"$todos" <<'JSON'
[{"id": "b0000000-0000-4000-8000-000000000001", "isDone": false, "title": "Send the invoice"}]
JSON

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"
xdotool mousemove 960 400
e2e_start_app_in_tray "$app"

# What the settings store, one line a value, and whether the login entry is there. The chosen tab
# is left out: the walk changes it itself.
stored_settings() {
  python3 - "$defaults" <<'PY'
import json, sys
values = json.load(open(sys.argv[1]))
for key in sorted(values):
    if key != "settingsTab":
        print(key, json.dumps(values[key].get("value"), sort_keys=True))
PY
  if [ -e "$XDG_CONFIG_HOME/autostart/quorvelle.desktop" ]; then echo "autostart entry"; fi
}
# The lines of the stored settings that differ from <before>: the new values (diff's status says
# whether they differ, which is not asked here).
changed_from() { { diff <(echo "$1") <(stored_settings) || true; } | sed -n 's/^> //p'; }
differs_from() { [ -n "$(changed_from "$1")" ]; }
is_back_to() { [ "$(stored_settings)" = "$1" ]; }
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }

# ---- Settings: every switch, by the bus and by the pointer -------------------------------------
e2e_tray_click "Settings…"
e2e_await_window '^Quorvelle Settings$' || fail "no settings window"
settings_window=$win
# The switches of the pane shown, by name: a switch reads as a check box or a toggle button.
switches() {
  e2e_read_texts "Quorvelle Settings" | awk -F'\t' '$1 == "check box" || $1 == "toggle button" || $1 == "switch" { print $2 }'
}
pressed=0
pressed_names=()
last_tab=""
# The pane shown has switches, and not the last tab's.
new_switches() { local now; now=$(switches); [ -n "$now" ] && [ "$now" != "$last_tab" ]; }
for tab in General Clipboard Agents Buddy; do
  e2e_press_named "$tab" "Quorvelle Settings" || fail "no $tab tab"
  e2e_until 30 new_switches || fail "the $tab tab reads no switch of its own: $(e2e_read_texts "Quorvelle Settings")"
  last_tab=$(switches)
  mapfile -t names <<<"$last_tab"
  for name in "${names[@]}"; do
    # A dimmed switch takes no press from either way in.
    if e2e_dimmed "Quorvelle Settings" | cut -f2 | grep -qxF "$name"; then continue; fi
    before=$(stored_settings)
    was=$(e2e_checked "$name" "Quorvelle Settings")
    e2e_press_named "$name" "Quorvelle Settings" || fail "$tab: cannot press \"$name\""
    e2e_until 30 differs_from "$before" || fail "$tab: a screen reader's press on \"$name\" stored nothing"
    by_bus=$(changed_from "$before")
    e2e_until 30 e2e_output_is "$([ "$was" = true ] && echo false || echo true)" e2e_checked "$name" "Quorvelle Settings" \
      || fail "$tab: \"$name\" reads $(e2e_checked "$name" "Quorvelle Settings") after the press, was $was"
    # The second press turns it back: what it stored is gone (a value left unset before now reads
    # as set to what it was), and it reads as it did.
    e2e_press_named "$name" "Quorvelle Settings" || fail "$tab: cannot press \"$name\" again"
    turned_back() { [ "$(changed_from "$before")" != "$by_bus" ] && [ "$(e2e_checked "$name" "Quorvelle Settings")" = "$was" ]; }
    e2e_until 30 turned_back || fail "$tab: the second press on \"$name\" left: $(changed_from "$before")"
    before=$(stored_settings)
    e2e_click_named "$name" "Quorvelle Settings" || fail "$tab: cannot click \"$name\""
    e2e_until 30 differs_from "$before" || fail "$tab: a click on \"$name\" stored nothing"
    by_click=$(changed_from "$before")
    [ "$by_bus" = "$by_click" ] || fail "$tab: \"$name\" stored by the bus: [$by_bus], by a click: [$by_click]"
    e2e_click_named "$name" "Quorvelle Settings" || fail "$tab: cannot click \"$name\" again"
    e2e_until 30 is_back_to "$before" || fail "$tab: the second click on \"$name\" left: $(changed_from "$before")"
    pressed=$((pressed + 1))
    pressed_names+=("$name")
  done
done
# The switches a pane shows without scrolling are read; among them, those whose press went unsaved.
for name in "Always show the bar" "Show the newest clip in the bar" "Track AI agent sessions"; do
  e2e_among "$name" "${pressed_names[@]}" || fail "\"$name\" was not among the switches pressed: ${pressed_names[*]}"
done
e2e_until 30 has_keyboard "$settings_window" || fail "the settings window does not have the keyboard"
xdotool key Escape
e2e_await_mapped "$settings_window" 0 30 || fail "Escape did not close the settings"

# ---- The gallery and the bar: each entry adds its widget, each tile opens its window ------------
# kind, its title in the gallery and on the bar, the window a click on its tile opens, and the group
# it is walked in: every kind whose tile opens something on a click, a group on the bar at a time,
# as all of them at once would run past the screen's width. The last group stays on the bar. A search
# for a title lists no entry searched before it (Shortcuts' words name a folder, so Folder comes
# first).
tiles=(
  "pomodoro|Focus Timer|Quorvelle Widget Settings|1"
  "water|Drink Water|Quorvelle Widget Settings|1"
  "gitStatus|Git Status|Quorvelle Widget Settings|1"
  "password|Password|Quorvelle Widget Settings|1"
  "qrCode|QR Code|Quorvelle Widget Settings|1"
  "calculator|Calculator|Quorvelle Widget Settings|1"
  "snippets|Snippets|Quorvelle Widget Settings|1"
  "meetingPlanner|Meeting Planner|Quorvelle Widget Settings|1"
  "secondCity|Second City|Quorvelle Widget Settings|1"
  "folder|Folder|Quorvelle Widget Settings|1"
  "shortcuts|Shortcuts|Quorvelle Widget Settings|1"
  "clipboard|Clipboard|Quorvelle Clipboard|1"
  "habits|Habits|Quorvelle Widget Settings|2"
  "bookmarks|Bookmarks|Quorvelle Widget Settings|2"
  "todo|To-Do|Quorvelle Widget Settings|2"
  "countdown|Countdown|Quorvelle Widget Settings|2"
  "currency|Currency|Quorvelle Widget Settings|2"
  "unitConverter|Unit Converter|Quorvelle Widget Settings|2"
  "weather|Weather|Quorvelle Widget Settings|2"
  "quickNote|Quick Note|Quorvelle Widget Settings|2"
  "worldClock|World Clock|Quorvelle Widget Settings|2"
  "standUp|Stand Up|Quorvelle Widget Settings|2"
  "alarm|Alarm|Quorvelle Widget Settings|2"
  "disk|Disk|Disk Doctor|2"
)
groups=(1 2)
widgets() { python3 -c 'import json,sys; print(" ".join(i["widget"] for i in json.load(open(sys.argv[1]))[0]["items"]))' "$profiles" 2>/dev/null || true; }
holds() { [[ " $(widgets) " == *" $1 "* ]]; }
lacks() { ! holds "$1"; }

open_gallery() {
  timeout 60 "$app" "pellandrine://customize" >"$work/second.log" 2>&1 || fail "the second start failed: $(cat "$work/second.log")"
  e2e_await_window '^Quorvelle Widgets$' || fail "the gallery did not open"
  gallery=$win
  e2e_until 60 has_keyboard "$gallery" || fail "the gallery did not take the keyboard"
  searched=""
}
# The search has narrowed the gallery to the entry: it reads, and the last one searched no longer
# does (a press made while the list is made anew is lost with the entry it found).
entry_alone() {
  local texts
  texts=$(e2e_read_texts "Quorvelle Widgets")
  grep -qxF "push button	$1" <<<"$texts" && { [ -z "$2" ] || ! grep -qxF "push button	$2" <<<"$texts"; }
}
# The search keeps the gallery to the kind's entry, on the screen for the pointer.
search_gallery() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  e2e_until 60 entry_alone "$1" "$searched" || fail "the search did not narrow the gallery to \"$1\": $(e2e_read_texts "Quorvelle Widgets")"
  searched=$1
}
close_gallery() {
  xdotool key Escape
  e2e_await_mapped "$gallery" 0 30 || fail "Escape did not close the gallery"
}

visible_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1 || true; }
shows() { [ -n "$(visible_window "$1")" ]; }
gone() { [ -z "$(visible_window "$1")" ]; }
# Closes the window with Escape once it has the keyboard.
close_window() {
  local id
  id=$(visible_window "$1")
  e2e_until 30 has_keyboard "$id" || fail "\"$1\" did not take the keyboard"
  xdotool key Escape
  e2e_until 30 gone "$1" || fail "Escape did not close \"$1\""
}

walked=0
for group in "${groups[@]}"; do
  # The gallery: each entry adds its widget, by the bus as by a click.
  open_gallery
  for row in "${tiles[@]}"; do
    IFS='|' read -r kind title _ in_group <<<"$row"
    if [ "$in_group" != "$group" ] || holds "$kind"; then continue; fi
    search_gallery "$title"
    e2e_press_named "$title" "Quorvelle Widgets" || fail "cannot press \"$title\" in the gallery"
    e2e_until 30 holds "$kind" || fail "a screen reader's press on \"$title\" did not add $kind: $(widgets)"
    by_bus=$(widgets)
    e2e_press_named "$title" "Quorvelle Widgets" || fail "cannot press \"$title\" again"
    e2e_until 30 lacks "$kind" || fail "the second press on \"$title\" did not take $kind off: $(widgets)"
    e2e_click_named "$title" "Quorvelle Widgets" || fail "cannot click \"$title\" in the gallery"
    e2e_until 30 holds "$kind" || fail "a click on \"$title\" did not add $kind: $(widgets)"
    [ "$(widgets)" = "$by_bus" ] || fail "\"$title\": the bus gave [$by_bus], a click [$(widgets)]"
  done
  close_gallery

  # The bar: each tile opens by the bus what a click opens.
  e2e_reveal_bar || fail "the bar did not show"
  for row in "${tiles[@]}"; do
    IFS='|' read -r kind title opens in_group <<<"$row"
    [ "$in_group" = "$group" ] || continue
    e2e_press_named "$title" "Quorvelle Bar" || fail "the bar's \"$title\" tile takes no press: $(e2e_read_texts "Quorvelle Bar")"
    e2e_until 30 shows "$opens" || fail "a screen reader's press on the \"$title\" tile opened no \"$opens\""
    close_window "$opens"
    e2e_reveal_bar || fail "the bar did not show again after \"$title\""
    # The tile's padding at its leading edge, clear of its own controls.
    e2e_locate_named "$title" "Quorvelle Bar" || fail "no \"$title\" tile to click"
    xdotool mousemove $((nx + 5)) $((ny + nh / 2)) click 1
    e2e_until 30 shows "$opens" || fail "a click on the \"$title\" tile opened no \"$opens\""
    close_window "$opens"
    e2e_reveal_bar || fail "the bar did not show again after \"$title\""
    walked=$((walked + 1))
  done

  # The group makes room for the next, taken off by the gallery's entries.
  [ "$group" = "${groups[-1]}" ] && break
  xdotool mousemove 960 400
  open_gallery
  for row in "${tiles[@]}"; do
    IFS='|' read -r kind title _ in_group <<<"$row"
    [ "$in_group" = "$group" ] || continue
    search_gallery "$title"
    e2e_press_named "$title" "Quorvelle Widgets" || fail "cannot press \"$title\" to take it off"
    e2e_until 30 lacks "$kind" || fail "a press on \"$title\" did not take $kind off: $(widgets)"
  done
  close_gallery
done

# ---- The bar slid away: nothing in it acts ------------------------------------------------------
xdotool mousemove 960 400
e2e_until 30 e2e_output_is "" e2e_read_texts "Quorvelle Bar" || fail "the bar did not hide: $(e2e_read_texts "Quorvelle Bar")"
e2e_press_unseen "Mark Send the invoice as done" "Quorvelle Bar" || fail "the hidden bar has no to-do to press"
e2e_press_unseen "Habits" "Quorvelle Bar" || fail "the hidden bar has no habits tile to press"
# The time given to a press that must do nothing: a duration.
sleep 3
grep -q '"isDone": false' "$todos" || fail "a press on the hidden bar marked the to-do done: $(cat "$todos")"
gone "Quorvelle Widget Settings" || fail "a press on the hidden bar's habits tile opened its settings"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS ($pressed switches, $walked tiles)"
