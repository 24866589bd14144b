#!/usr/bin/env bash
# usage: productivity_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the shortcuts and folder tiles in the bar: the chosen shortcut is a
# script of the user's shortcuts folder that leaves a marker file, the watched folder holds three
# visible entries and a hidden one. Checks from the outside: a click on ▶ runs the script (the
# marker appears) and brings up the outcome's toast; the folder tile reads the folder (its ↗ button
# hands the folder to the desktop's opener, a stand-in xdg-open on PATH); the gallery opens and is
# pictured with its samples; no QML warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/productivity-tiles-e2e-failure.png

e2e_profile Desk e shortcuts folder

# The user's shortcut: leaves the marker, with the number of arguments it was given.
marker=$work/marker
mkdir -p -m 700 "$XDG_DATA_HOME/Pellandrine/Shortcuts"
cat >"$XDG_DATA_HOME/Pellandrine/Shortcuts/Write Marker" <<SH
#!/bin/sh
echo "\$#" >"$marker"
SH
chmod 700 "$XDG_DATA_HOME/Pellandrine/Shortcuts/Write Marker"

fixture="$work/Fixture Folder"
mkdir -p "$fixture/inner"
touch "$fixture/one" "$fixture/two" "$fixture/.hidden"

mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.log"
SH
chmod +x "$work/bin/xdg-open"

e2e_set_default shortcutWidgetName string '"Write Marker"'
# A path holds "/", which e2e_set_default's edit cannot take: this one goes in through JSON.
python3 - "$XDG_CONFIG_HOME/Pellandrine/defaults.json" "$fixture" <<'PY'
import json, sys
path, folder = sys.argv[1], sys.argv[2]
data = json.load(open(path))
data["folderWidgetPath"] = {"kind": "string", "value": folder}
json.dump(data, open(path, "w"))
PY

e2e_display compositor
xdotool mousemove 960 400
PATH="$work/bin:$PATH" e2e_start_app "$app" || fail "no instance socket"

# The two tiles (180 and 150) 8 apart with 8 of padding, in a panel with margins of 48 across and
# 96 above.
e2e_reveal_bar 450x184 || fail "the bar did not show at the bottom edge as 450x184 (${bw:-?}x${bh:-?})"
shortcuts=$((bx + 48 + 8))
folder=$((shortcuts + 180 + 8))
middle=$((by + 96 + 8 + 28))

# Rest over the shortcut's name, where nothing shows a tooltip, until the tiles stand still (two
# pictures half a second apart alike) and the folder has been read (the tile's button comes, which
# changes the picture, so this waits for that too).
xdotool mousemove $((shortcuts + 50)) "$middle"
settled=""
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ]; do
  "$grab" "$work/bar-a.png" $((bx + 48)) $((by + 96)) 354 72 || fail "screenshot of the bar"
  sleep 0.5
  "$grab" "$work/bar-b.png" $((bx + 48)) $((by + 96)) 354 72 || fail "screenshot of the bar"
  if cmp -s "$work/bar-a.png" "$work/bar-b.png"; then settled=yes; break; fi
done
[ -n "$settled" ] || fail "the bar did not settle"
mkdir -p "$shots"
"$grab" "$shots/productivity-tiles-e2e.png" $((bx + 48)) $((by + 96)) 354 72 || fail "screenshot of the bar"

# ▶ is 151 points into the shortcuts tile: the script runs, with no arguments, and the toast comes.
xdotool mousemove $((shortcuts + 151)) "$middle"
sleep 0.3
xdotool click 1
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ] && [ ! -s "$marker" ]; do sleep 0.2; done
[ -s "$marker" ] || fail "the shortcut did not run: no marker after a click on ▶"
[ "$(cat "$marker")" = 0 ] || fail "the shortcut was given arguments: $(cat "$marker")"
e2e_await_window '^Quorvelle Toast$' || fail "no toast after the run"
"$grab" "$shots/productivity-tiles-e2e-toast.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the toast"
# The button's click is its own: no settings popover came up.
popover() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Widget Settings$' 2>/dev/null | head -n1 || true; }
[ -z "$(popover)" ] || fail "the settings popover opened on ▶"

# ↗ is 123 points into the folder tile once the folder was read; it hands the folder to the opener.
xdotool mousemove $((folder + 123)) "$middle"
sleep 0.3
xdotool click 1
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ] && [ ! -s "$work/opened.log" ]; do sleep 0.2; done
want="file://$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$fixture")"
[ "$(head -n1 "$work/opened.log" 2>/dev/null)" = "$want" ] \
  || fail "the folder's button opened \"$(cat "$work/opened.log" 2>/dev/null)\", expected $want"

# The gallery, with the extra kinds' samples (the productivity section is the second).
timeout 20 "$app" "pellandrine://customize" >"$work/second.log" 2>&1 || fail "the second start failed"
e2e_await_window '^Quorvelle Widgets$' || fail "the gallery did not open"
sleep 1
"$grab" "$shots/productivity-gallery-e2e.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the gallery"
# Nothing in the gallery ran the shortcut again.
[ "$(wc -l <"$marker")" = 1 ] || fail "the shortcut ran again"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/productivity-tiles-e2e.png, $shots/productivity-gallery-e2e.png)"
