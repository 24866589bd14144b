#!/usr/bin/env bash
# usage: todo_panel.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# A click on the to-do tile of the real application opens its settings with the cursor in "New
# task": a task typed there and Return land in todos.json at once. Its check and then "Clear Done"
# empty the file again. No QML warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
todos=$XDG_DATA_HOME/Pellandrine/todos.json
e2e_fail_shot=$shots/todo-panel-e2e-failure.png
e2e_fail_logs=(todos.json "$todos")

e2e_profile --no-trigger Lists f todo

# The titles in todos.json, one a line, or nothing while there is no file.
titles() {
  python3 -c 'import json,sys; [print(t["title"], t.get("isDone")) for t in json.load(open(sys.argv[1]))]' "$todos" 2>/dev/null || true
}
await_titles() { e2e_until 60 e2e_output_is "$1" titles; }

e2e_display compositor
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
# At the size its tile gives it: on a loaded machine the bar can stand still before the tile is made,
# and a click then meets nothing.
e2e_reveal_bar 292x184 || fail "the bar did not show at the bottom edge as 292x184 (${bw:-?}x${bh:-?})"
# The tile's middle, left of where its round button shows once there are tasks.
xdotool mousemove $((bx + 48 + 8 + 60)) $((by + 96 + 8 + 28)) click 1
e2e_await_window '^Quorvelle Widget Settings$' || fail "the to-do tile opened no settings"
[ "$pw $ph" = "340 400" ] || fail "the to-do settings are ${pw}x${ph}, not 340x400"
# Keys go where the focus is: on a loaded machine the popover shows well before it has it.
e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "the settings popover did not take the keyboard focus"

# No click in the field: the panel put the cursor there.
xdotool type --delay 60 "Buy milk"
xdotool key Return
await_titles "Buy milk False" || fail "todos.json does not hold the typed task: $(titles)"
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.5
"$grab" "$shots/todo-panel-e2e-added.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the to-do settings"

# The first row's check: 16 in, 10 into the row, the 22-point button's middle; the row below the
# 28-point header, 14 of space, the 32-point field and 10 more.
xdotool mousemove $((px + 16 + 10 + 11)) $((py + 16 + 28 + 14 + 32 + 10 + 18)) click 1
await_titles "Buy milk True" || fail "the check did not mark the task done: $(titles)"
# "Clear Done" at the right end of the footer, 16 above the bottom.
xdotool mousemove $((px + pw - 16 - 30)) $((py + ph - 16 - 11)) click 1
await_titles "" || fail "Clear Done left tasks in todos.json: $(titles)"
grep -q '^\[' "$todos" || fail "todos.json is not the empty list after Clear Done"
"$grab" "$shots/todo-panel-e2e-cleared.png" "$px" "$py" "$pw" "$ph" || fail "screenshot after Clear Done"

xdotool key Escape
xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|qml:|\.qml:[0-9]+|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/todo-panel-e2e-added.png, $shots/todo-panel-e2e-cleared.png)"
