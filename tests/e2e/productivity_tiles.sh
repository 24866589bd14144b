#!/usr/bin/env bash
# usage: productivity_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with the shortcuts and folder tiles in the bar: the chosen shortcut is a
# script of the user's shortcuts folder that leaves a marker file, the watched folder holds three
# visible entries and a hidden one. Checks from the outside, reading the tiles and the toast as a
# screen reader does: a click on ▶ runs the script (the marker appears) and brings up the outcome's
# toast, which says what ran; the folder tile reads the folder's name and its count of three (its ↗
# button hands the folder to the desktop's opener, a stand-in xdg-open on PATH); the gallery opens
# and is pictured with its samples; no QML warning, a clean quit.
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

e2e_stand_in_opener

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
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# The two tiles (180 and 150) 8 apart with 8 of padding, in a panel with margins of 48 across and
# 96 above.
e2e_reveal_bar 450x184 || fail "the bar did not show at the bottom edge as 450x184 (${bw:-?}x${bh:-?})"
shortcuts=$((bx + 48 + 8))
middle=$((by + 96 + 8 + 28))

# The tiles read the shortcut and the folder once it has been read: its name, then its three
# visible entries (the hidden one not counted).
tiles_read() {
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  local names
  names=$(cut -f2 <<<"$e2e_texts")
  [ "$(grep -A2 -xF Shortcut <<<"$names" | paste -sd'|')" = "Shortcut|Write Marker|Click ▶ to run" ] \
    && [ "$(grep -A2 -xF "Fixture Folder" <<<"$names" | paste -sd'|')" = "Fixture Folder|3|items" ]
}
e2e_until 60 tiles_read || fail "the tiles do not read the shortcut and the folder's three items: $e2e_texts"
# Rest over the shortcut's name, where nothing shows a tooltip, until the tiles stand still (two
# pictures half a second apart alike), for the picture.
xdotool mousemove $((shortcuts + 50)) "$middle"
e2e_until 60 e2e_still $((bx + 48)) $((by + 96)) 354 72 || fail "the bar did not settle"
mkdir -p "$shots"
"$grab" "$shots/productivity-tiles-e2e.png" $((bx + 48)) $((by + 96)) 354 72 || fail "screenshot of the bar"

# ▶ (its button named for the shortcut): the script runs, with no arguments, and the toast comes.
# The toast stays 1.4 s, less than a reading may take on a loaded machine: it is read as it shows.
e2e_watch_texts "$work/toast.read" "Quorvelle Toast"
e2e_click_named "Run Write Marker" "Quorvelle Bar" || fail "no ▶ on the shortcut tile: $(e2e_read_texts "Quorvelle Bar")"
e2e_until 60 test -s "$marker" || fail "the shortcut did not run: no marker after a click on ▶"
[ "$(cat "$marker")" = 0 ] || fail "the shortcut was given arguments: $(cat "$marker")"
toast_read() { grep -qx $'label\tRan Write Marker' "$work/toast.read" && grep -qx $'label\tShortcuts' "$work/toast.read"; }
e2e_until 60 toast_read || fail "no toast saying the shortcut ran: $(sort -u "$work/toast.read")"
kill "$e2e_watch_pid" 2>/dev/null || true
if _e2e_find_window '^Quorvelle Toast$'; then
  "$grab" "$shots/productivity-tiles-e2e-toast.png" $(e2e_geometry "$win") || fail "screenshot of the toast"
fi
# The button's click is its own: no settings popover came up.
popover() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Widget Settings$' 2>/dev/null | head -n1 || true; }
[ -z "$(popover)" ] || fail "the settings popover opened on ▶"

# ↗ hands the folder to the opener.
e2e_click_named "Open in Files" "Quorvelle Bar" || fail "no ↗ on the folder tile: $(e2e_read_texts "Quorvelle Bar")"
e2e_until 60 test -s "$work/opened.log" || true
want="file://$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$fixture")"
[ "$(head -n1 "$work/opened.log" 2>/dev/null)" = "$want" ] \
  || fail "the folder's button opened \"$(cat "$work/opened.log" 2>/dev/null)\", expected $want"

# The gallery, with the extra kinds' samples (the productivity section is the second).
timeout 60 "$app" "pellandrine://customize" >"$work/second.log" 2>&1 || fail "the second start failed"
e2e_await_window '^Quorvelle Widgets$' || fail "the gallery did not open"
e2e_wait_text "~Click a widget to add or remove it" 60 "Quorvelle Widgets" || fail "the gallery reads: $e2e_texts"
# After the gallery's fade-in, for a person to look at.
sleep 1
"$grab" "$shots/productivity-gallery-e2e.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the gallery"
# Nothing in the gallery ran the shortcut again.
[ "$(wc -l <"$marker")" = 1 ] || fail "the shortcut ran again"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshots: $shots/productivity-tiles-e2e.png, $shots/productivity-gallery-e2e.png)"
