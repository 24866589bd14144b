#!/usr/bin/env bash
# usage: text_tool_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the JSON tile alone in the bar, puts compact JSON on the clipboard
# with xclip, and clicks the tile: the pretty JSON lands in the clipboard history and on the
# clipboard, and the toast "Copied" comes up. No QML warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Text e jsonFormatter
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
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
found=""
for _ in $(seq 200); do
  if history_has "$compact"; then found=yes; break; fi
  sleep 0.1
done
[ -n "$found" ] || fail "the compact JSON never reached the clipboard history"

# One tile of 160 with 8 of padding, in a panel with margins of 48 across and 96 above.
e2e_reveal_bar 272x184 || fail "the bar did not show at the bottom edge as 272x184 (${bw:-?}x${bh:-?})"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
mkdir -p "$shots"
"$grab" "$shots/text-tool-tiles-e2e.png" $((bx + 48)) $((by + 96)) 176 72 || fail "screenshot of the bar"

# The tile's main button: its left 96 points after 12 of padding. The toast lasts 1.4 s, so it
# is looked for first.
xdotool mousemove $((left + 50)) $((top + 28)) click 1
toast=""
for _ in $(seq 200); do
  toast=$(for w in $(xdotool search --all --pid "$app_pid" --onlyvisible --name '' 2>/dev/null); do
            [ "$(e2e_geometry "$w" | cut -d' ' -f3-4)" = "420 90" ] && echo "$w"; done | head -n1 || true)
  [ -n "$toast" ] && break
  sleep 0.1
done
[ -n "$toast" ] || fail "no toast after the click"
read -r tx ty _ _ < <(e2e_geometry "$toast")
"$grab" "$shots/text-tool-tiles-e2e-toast.png" "$tx" "$ty" 420 90 || fail "screenshot of the toast"
found=""
for _ in $(seq 200); do
  if history_has "$pretty"; then found=yes; break; fi
  sleep 0.1
done
[ -n "$found" ] || fail "no pretty JSON in the clipboard history after the click"
copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$copied" = "$pretty" ] || fail "the clipboard holds \"$copied\", not the pretty JSON"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/text-tool-tiles-e2e.png, $shots/text-tool-tiles-e2e-toast.png)"
