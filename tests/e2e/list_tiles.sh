#!/usr/bin/env bash
# usage: list_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the habits, to-do and tally tiles in the bar and two open tasks in
# todos.json. Checks from the outside: two clicks on plus store "tallyCount" 2 in the defaults file,
# the to-do tile's round button checks off the first open task in todos.json (and only that one)
# without opening the tile's settings, which a click on its text opens; no QML warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Lists f habits todo tally
today=$(date +%F)
cat >"$XDG_DATA_HOME/Pellandrine/habits.json" <<JSON
[{"id": "a0000000-0000-4000-8000-000000000001", "name": "read", "days": ["$today"]},
 {"id": "a0000000-0000-4000-8000-000000000002", "name": "💧 Water", "days": []}]
JSON
todos=$XDG_DATA_HOME/Pellandrine/todos.json
cat >"$todos" <<'JSON'
[{"id": "b0000000-0000-4000-8000-000000000001", "isDone": true, "title": "Already done"},
 {"id": "b0000000-0000-4000-8000-000000000002", "isDone": false, "title": "Send the invoice"},
 {"id": "b0000000-0000-4000-8000-000000000003", "isDone": false, "title": "Book the dentist"}]
JSON
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json

e2e_display compositor
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# The three tiles (140, 180, 140) 8 apart with 8 of padding, in a panel with margins of 48 across
# and 96 above.
e2e_reveal_bar 588x184 || fail "the bar did not show at the bottom edge as 588x184 (${bw:-?}x${bh:-?})"
left=$((bx + 48 + 8))
middle=$((by + 96 + 8 + 28))
todo=$((left + 140 + 8))
tally=$((todo + 180 + 8))

stored() {
  python3 - "$@" <<'PY'
import json, sys
kind, path = sys.argv[1], sys.argv[2]
try:
    data = json.load(open(path))
except Exception:
    sys.exit(1)
if kind == "tally":
    entry = data.get("tallyCount", {})
    print(entry.get("value", "") if entry.get("kind") == "integer" else "")
else:
    print(",".join("done" if t.get("isDone") else "open" for t in data))
PY
}

# Waits up to 60 seconds for `stored <what> <file>` to read `want`; leaves the last reading in `got`.
await_stored() {
  got=""
  e2e_until 60 _stored_is "$@"
}
_stored_is() {
  got=$(stored "$1" "$2" 2>/dev/null || true)
  [ "$got" = "$3" ]
}

# Rest over the count, where nothing shows a tooltip, until the bar has sprung into place and its
# tiles stand still (two pictures half a second apart alike).
xdotool mousemove $((tally + 70)) "$middle"
e2e_until 60 e2e_still $((bx + 48)) $((by + 96)) 492 72 || fail "the bar did not settle"

# Plus, twice: its centre is 115 points into the tally tile. Each click waits for the count to be
# stored, so the second never lands during the first's press animation.
for want in 1 2; do
  xdotool mousemove $((tally + 115)) "$middle"
  # The pointer rests on the button before the press, as a hand does.
  sleep 0.3
  xdotool click 1
  await_stored tally "$defaults" "$want" || fail "\"tallyCount\" is \"$got\" after $want click(s) on plus, expected $want"
done

mkdir -p "$shots"
"$grab" "$shots/list-tiles-e2e.png" $((bx + 48)) $((by + 96)) 492 72 || fail "screenshot of the bar"

# The to-do tile's round button: its centre is 151 points into the tile.
xdotool mousemove $((todo + 151)) "$middle"
# The pointer rests on the button before the press, as a hand does.
sleep 0.3
xdotool click 1
await_stored todos "$todos" "done,done,open" || fail "todos.json reads \"$got\" after the round button, expected done,done,open"
# The button's click is its own: no settings popover came up; a click on the tile's text does
# bring it up, so the window is looked for under the right name.
popover() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Widget Settings$' 2>/dev/null | head -n1 || true; }
# Settings opened by the click would be up within a second; nothing else says they did not come.
sleep 1
[ -z "$(popover)" ] || fail "the settings popover opened on the round button's click"
xdotool mousemove $((todo + 50)) "$middle"
# The pointer rests on the text before the press, as a hand does.
sleep 0.3
xdotool click 1
popover_open() { [ -n "$(popover)" ]; }
e2e_until 60 popover_open || fail "a click on the to-do tile's text did not open its settings"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/list-tiles-e2e.png)"
