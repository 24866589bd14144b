#!/usr/bin/env bash
# usage: text_tool_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the JSON tile alone in the bar, puts compact JSON on the clipboard
# with xclip, and clicks the tile: the pretty JSON lands in the clipboard history and on the
# clipboard, and the toast comes up reading "Copied" (read as a screen reader reads it). No QML
# warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Text e jsonFormatter
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

compact='{"name":"Quorvelle","tiles":[1,2],"dark":true}'
pretty=$(printf '{\n  "name": "Quorvelle",\n  "tiles": [\n    1,\n    2\n  ],\n  "dark": true\n}')
# xclip stays behind to serve the selection until someone else takes it.
printf '%s' "$compact" | xclip -selection clipboard
history_has() {
  [ -f "$library" ] && python3 - "$library" "$1" <<'PY'
import json, sys
items = json.load(open(sys.argv[1])).get("items", [])
sys.exit(0 if any(item.get("text") == sys.argv[2] for item in items) else 1)
PY
}
e2e_until 60 history_has "$compact" || fail "the compact JSON never reached the clipboard history"

# One tile of 160 with 8 of padding, in a panel with margins of 48 across and 96 above.
e2e_reveal_bar 272x184 || fail "the bar did not show at the bottom edge as 272x184 (${bw:-?}x${bh:-?})"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
mkdir -p "$shots"
"$grab" "$shots/text-tool-tiles-e2e.png" $((bx + 48)) $((by + 96)) 176 72 || fail "screenshot of the bar"

# The tile's main button: its left 96 points after 12 of padding. The toast lasts 1.4 s, less
# than a reading may take on a loaded machine: it is read as it shows, and pictured if still there.
e2e_watch_texts "$work/toast.read" "Quorvelle Toast"
xdotool mousemove $((left + 50)) $((top + 28)) click 1
e2e_until 60 grep -qx $'label\tCopied' "$work/toast.read" || fail "no toast reading Copied after the click: $(sort -u "$work/toast.read")"
kill "$e2e_watch_pid" 2>/dev/null || true
if _e2e_find_window '^Quorvelle Toast$'; then
  "$grab" "$shots/text-tool-tiles-e2e-toast.png" $(e2e_geometry "$win") || fail "screenshot of the toast"
fi
e2e_until 60 history_has "$pretty" || fail "no pretty JSON in the clipboard history after the click"
e2e_wait_clipboard "$pretty" || fail "the clipboard holds \"$e2e_clipboard\", not the pretty JSON"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/text-tool-tiles-e2e.png, $shots/text-tool-tiles-e2e-toast.png)"
