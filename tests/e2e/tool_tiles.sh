#!/usr/bin/env bash
# usage: tool_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with Git Status (a temporary repository with one changed file), Ports (a
# listener of the script's own on the loopback of a network of the walk's own), the calculator and
# UUID tiles in the bar, and grabs the bar once the probes have answered. Checks from the outside:
# the bar comes up with the four tiles, which read the repository's branch and change, the listener
# as the one port, and the calculator's 42; a click on UUID adds an upper-case UUID to the clipboard
# history, no QML warning, a clean quit.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

repo=$work/repo
mkdir -p "$repo"
git -C "$repo" init -q -b main
git -C "$repo" -c user.name=Test -c user.email=test@example.org commit -q --allow-empty -m start
echo "changed" >"$repo/notes.txt"

# The application and a listener of the script's own run in a network of the walk's own
# (e2e_own_network): the ports tile shows the three lowest listening ports, so on the machine's
# loopback any three programs listening below the script's port (a web server on 3000, a database on
# 5432) would keep it off the tile. There the listener is the only one, and the tile's count is 1.
# Where namespaces are refused the ports tile is not walked and the walk ends as skipped.
port=43917
ports=""
if e2e_namespaces_allowed; then
  ports=1
  e2e_own_network || fail "no network of the walk's own: $(cat "$work/network.log")"
  e2e_start_service "$work/listener.log" ready "${e2e_net_user[@]}" python3 -c "
import signal, socket, sys
s = socket.socket()
s.bind(('127.0.0.1', int(sys.argv[1])))
s.listen(1)
print('ready', flush=True)
signal.pause()" "$port" || fail "the listener did not start: $(cat "$work/listener.log")"
fi

e2e_profile Dev e gitStatus ports calculator uuid
e2e_set_default currencyService string '"http://127.0.0.1:1"'
e2e_set_default gitStatusFolder string "\"$repo\""
e2e_set_default calculatorExpression string '"6*7"'
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
if [ -n "$ports" ]; then
  e2e_start_app "${e2e_net_user[@]}" "$app" || fail "no instance socket"
else
  e2e_start_app "$app" || fail "no instance socket"
fi

# The four tiles (150, 210, 110, 64) 8 apart with 8 of padding, in a panel with margins of 48
# across and 96 above.
e2e_reveal_bar 670x184 || fail "bar panel ${bw:-none}x${bh:-none}, expected 670x184"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
# What the tiles read once the probes have answered: the repository, its branch and its one changed
# file; our listener and the program behind it; the calculator's result over its expression.
if [ -n "$ports" ]; then
  e2e_wait_text ":$port" 60 "Quorvelle Bar" || fail "the ports tile does not list the listener: $e2e_texts"
fi
e2e_wait_text "1 changed · no upstream" 60 "Quorvelle Bar" || fail "the Git tile does not read the change: $e2e_texts"
tiles=$(cut -f2 <<<"$e2e_texts")
[ "$(grep -A2 -xF repo <<<"$tiles" | paste -sd'|')" = "repo|main|1 changed · no upstream" ] \
  || fail "the Git tile reads: $e2e_texts"
if [ -n "$ports" ]; then
  grep -A1 -xF ":$port" <<<"$tiles" | tail -n1 | grep -q '^python3' || fail "the listener's program is not named: $e2e_texts"
  grep -qxF 'Localhost · 1' <<<"$tiles" || fail "the ports tile does not count the one listener: $e2e_texts"
fi
# The tile is also a button of its name (a screen reader's way to open it): its labels are read.
labels=$(awk -F'\t' '$1 == "label" { print $2 }' <<<"$e2e_texts")
[ "$(grep -A2 -xF Calculator <<<"$labels" | paste -sd'|')" = "Calculator|42|6*7" ] \
  || fail "the calculator reads: $e2e_texts"
grep -qxF UUID <<<"$tiles" || fail "no UUID tile: $e2e_texts"
mkdir -p "$shots"
"$grab" "$shots/tool-tiles-e2e.png" $((bx + 48)) $((by + 96)) 574 72 || fail "screenshot of the bar"

# UUID, the last tile: a click copies a new one through the clipboard history.
uuidTile=$((left + 150 + 8 + 210 + 8 + 110 + 8))
xdotool mousemove $((uuidTile + 32)) $((top + 28)) click 1
uuid_in_history() {
  [ -f "$library" ] && grep -Eq '"text": "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"' "$library"
}
e2e_until 60 uuid_in_history || fail "no upper-case UUID in the clipboard history after the click"
e2e_wait_clipboard "~[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}" \
  || fail "the clipboard holds \"$e2e_clipboard\", not the UUID"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
[ -n "$ports" ] || e2e_skip "no user namespace may be made here; the ports tile was not walked"
echo "PASS (screenshot: $shots/tool-tiles-e2e.png)"
