#!/usr/bin/env bash
# usage: settings_tabs.sh <path to Quorvelle> <path to tray_host> <path to e2e_screen_grab>
# The settings window's Profiles, Clipboard and Agents tabs in the real application, read as a
# screen reader reads them and in the files they write.
# - Profiles: the active profile renamed (the list reads the new name, profiles.json holds it), its
#   trigger set to "Never" by the keyboard in its picker (no trigger stored), and its first widget
#   dragged below the third (profiles.json and the pane read the new order); the picker opened
#   again and closed with Escape, a second Escape still closes the window.
# - Clipboard: "Add App…" and a search add an installed application to the ignored ones (its row
#   reads its name, ignoredBundleIDs ends with it). A copy made while a window of it is in front (the
#   script naming the active window as a window manager does) is not kept: the bar's counter of the
#   clipboard's text reads "no text" and the library holds no such clip; the same copy made from
#   another program is kept. Its minus removes it again; "Clear History…" asks, and "Clear History"
#   leaves the library without clips, which the bar's clipboard tile then counts.
# - Agents: "Track AI agent sessions", reached with Tab (its focus ring shows) and turned off with
#   Space, stores false, turns its switch off and takes the session's tile off the bar; "Notify when a session finishes or needs me" off stores false.
set -euo pipefail
app=$1
tray=$2
grab=$3

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- the screen reads" >&2; e2e_read_texts >&2 || true
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  echo "--- defaults" >&2; cat "$defaults" >&2 || true
  echo "--- profiles" >&2; cat "$profiles" >&2 || true
  exit 1
}
e2e_begin
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
e2e_set_default buddyLevel string '"off"'

# The virtual screen is no built-in display, so "Travel" is the active profile; as the first, it
# stays so once it has no trigger either.
cat >"$profiles" <<'JSON'
[{"id": "22222222-2222-4222-8222-222222222222", "name": "Travel", "trigger": "external", "items": [
  {"id": "b0000000-0000-4000-8000-000000000001", "widget": "clipboard"},
  {"id": "b0000000-0000-4000-8000-000000000002", "widget": "disk"},
  {"id": "b0000000-0000-4000-8000-000000000003", "widget": "agents"},
  {"id": "b0000000-0000-4000-8000-000000000004", "widget": "textCounter"}]},
 {"id": "11111111-1111-4111-8111-111111111111", "name": "Desk", "trigger": "builtinOnly", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock"}]}]
JSON

# An installed application to ignore, and another one; their windows are known by the last part of
# their ids.
mkdir -p "$XDG_DATA_HOME/applications"
for app_name in "VaultKeeper:Vault Keeper" "Jotter:Jotter"; do
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=true\n' "${app_name#*:}" \
    >"$XDG_DATA_HOME/applications/org.example.${app_name%%:*}.desktop"
done

# A Claude Code session at work, for the agents' tile.
claude=$HOME/.claude/projects/-home-me-shop/5b0e6c1e-8d9a-4f57-9a51-2f4c0c1d2e3f.jsonl
mkdir -p "$(dirname "$claude")"
printf '%s\n' '{"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"make the tests pass"}}' \
  '{"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"tool_use","name":"Bash","input":{}}]}}' >"$claude"

# The stored value of a user default as JSON ("" while there is none).
stored() {
  python3 - "$defaults" "$1" <<'PY'
import json, sys
entry = json.load(open(sys.argv[1])).get(sys.argv[2])
print(json.dumps(entry["value"], ensure_ascii=False) if entry else "")
PY
}
await_stored() { e2e_until 30 e2e_output_is "$2" stored "$1"; }
# One line per profile: its name, its trigger ("-" for none) and its widgets.
profile_lines() {
  python3 -c '
import json, sys
for p in json.load(open(sys.argv[1])):
    print(p["name"], p.get("trigger") or "-", " ".join(i["widget"] for i in p["items"]))' "$profiles" 2>/dev/null || true
}
await_profiles() { e2e_until 30 e2e_output_is "$1" profile_lines; }
clips() { python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["items"]))' "$library" 2>/dev/null || echo 0; }
# True when the library holds a clip of exactly the text.
kept() {
  python3 -c 'import json,sys; sys.exit(sys.argv[2] not in [i.get("text") for i in json.load(open(sys.argv[1]))["items"]])' \
    "$library" "$1" 2>/dev/null
}
copy() {
  printf '%s' "$1" >"$work/copied"
  xclip -quiet -selection clipboard -i "$work/copied" >/dev/null 2>&1 &
  e2e_pids+=($!)
}
# True when the window is read and no item in it reads the text: absent <text> <window title>.
absent() {
  ! _e2e_reads "$@" && [ -n "$e2e_texts" ]
}
# Scrolls the settings form down, a notch at a time, until an item so named is on the screen.
scroll_to() {
  xdotool mousemove $((px + pw / 2 + 80)) $((py + ph / 2))
  e2e_until 60 _scrolled_to "$1" || fail "no \"$1\" on the screen after scrolling: $(e2e_read_texts "Quorvelle Settings")"
}
_scrolled_to() {
  _e2e_find_named "$1" "Quorvelle Settings" && return 0
  xdotool click 5
  return 1
}
# The vertical middle of the n-th item so named in the settings window: middle_y <name> <n> (the
# Clipboard tab, read first, has the name of the Clipboard widget's row).
middle_y() {
  e2e_until 30 _e2e_find_named "$1" "Quorvelle Settings" "$2" || return 1
  read -r nx ny nw nh <<<"$e2e_found"
  echo $((ny + nh / 2))
}

e2e_display
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"
xdotool mousemove 960 400
e2e_start_app_in_tray "$app"

# The bar, with the session's tile, once the start-up is done; then two clips copied, which its
# clipboard tile counts.
e2e_reveal_bar || fail "the bar did not show at the bottom edge"
e2e_wait_text "shop" 60 "Quorvelle Bar" || fail "the bar shows no tile for the session: $e2e_texts"
copy "the older clip"
e2e_until 60 e2e_output_at_least 1 clips || fail "the first copy was not recorded"
copy "the newest clip"
e2e_until 60 e2e_output_at_least 2 clips || fail "the second copy was not recorded"
e2e_wait_text "2 clips" 30 "Quorvelle Bar" || fail "the clipboard tile does not count two clips: $e2e_texts"
xdotool mousemove 960 400

e2e_tray_click "Settings…"
e2e_await_window '^Quorvelle Settings$' || fail "no settings window"

# --- Profiles
e2e_click_named "Profiles" "Quorvelle Settings" || fail "no Profiles tab"
e2e_click_named "Travel" "Quorvelle Settings" || fail "no Travel in the list: $(e2e_read_texts "Quorvelle Settings")"
e2e_wait_text "External display connected" 30 "Quorvelle Settings" || fail "Travel's trigger does not read: $e2e_texts"
# The name field: a click in it, all of it chosen, a new name typed.
e2e_click_named "Name" "Quorvelle Settings" || fail "no Name row"
# The field stands at the right of its row, 220 wide.
xdotool mousemove $((px + pw - 130)) $((ny + nh / 2)) click 1
xdotool key ctrl+a
xdotool type --delay 40 "Road"
await_profiles $'Road external clipboard disk agents textCounter\nDesk builtinOnly clock' \
  || fail "the rename was not stored: $(profile_lines)"
e2e_wait_text "Road" 30 "Quorvelle Settings" || fail "the list does not read the new name: $e2e_texts"

# The trigger's picker by the keyboard: opened by a click, two rows down, Return.
e2e_open_list "External display connected" "Quorvelle Settings" || fail "no trigger picker, or it opened no list"
xdotool key Down Down Return
await_profiles $'Road - clipboard disk agents textCounter\nDesk builtinOnly clock' \
  || fail "\"Never\" did not take the trigger away: $(profile_lines)"
e2e_wait_text "Never (pin from the status menu)" 30 "Quorvelle Settings" || fail "the picker does not read Never: $e2e_texts"

# The first widget dragged below the third.
first=$(middle_y "Clipboard" 2) || fail "no Clipboard row"
third=$(middle_y "AI Agents" 1) || fail "no AI Agents row"
xdotool mousemove $((nx + 20)) "$first" mousedown 1
for y in $(seq "$first" 6 $((third + 16))); do xdotool mousemove $((nx + 20)) "$y"; done
xdotool mouseup 1
await_profiles $'Road - disk agents clipboard textCounter\nDesk builtinOnly clock' \
  || fail "the drag did not reorder the widgets: $(profile_lines)"
[ "$(middle_y "Clipboard" 2)" -gt "$(middle_y "AI Agents" 1)" ] || fail "the pane does not show Clipboard last"

# A drop-down closed with Escape gives the keyboard back to the window, where Escape closes it.
settings_window=$win
e2e_open_list "Never (pin from the status menu)" "Quorvelle Settings" || fail "no trigger picker, or it opened no list"
windows=$(_e2e_visible_windows)
xdotool key Escape
list_closed() { [ "$(_e2e_visible_windows)" -lt "$windows" ]; }
e2e_until 30 list_closed || fail "Escape did not close the trigger's list"
e2e_until 30 e2e_output_is "$settings_window" xdotool getwindowfocus || fail "the closed list left the keyboard elsewhere"
xdotool key Escape
e2e_await_mapped "$settings_window" 0 30 || fail "Escape after the list's did not close the settings"
[ "$(profile_lines)" = $'Road - disk agents clipboard textCounter\nDesk builtinOnly clock' ] \
  || fail "Escape in the list changed the profiles: $(profile_lines)"
e2e_tray_click "Settings…"
e2e_await_window '^Quorvelle Settings$' || fail "the settings did not open again"

# --- Clipboard
e2e_click_named "Clipboard" "Quorvelle Settings" || fail "no Clipboard tab"
e2e_wait_text "Ignore copies from these apps" 30 "Quorvelle Settings" || fail "no ignored apps: $e2e_texts"
scroll_to "Add App…"
e2e_press_named "Add App…" "Quorvelle Settings" || fail "no Add App…"
xdotool type --delay 40 "Vault"
e2e_click_named "Vault Keeper" "Quorvelle Settings" || fail "the chooser does not list Vault Keeper: $(e2e_read_texts "Quorvelle Settings")"
vault_last() { [[ "$(stored ignoredBundleIDs)" == *', "org.example.VaultKeeper"]' ]]; }
e2e_until 30 vault_last || fail "Vault Keeper was not stored last: $(stored ignoredBundleIDs)"
with_vault=$(stored ignoredBundleIDs)
e2e_wait_text "Remove Vault Keeper" 30 "Quorvelle Settings" || fail "no row for Vault Keeper: $e2e_texts"

# A copy made in Vault Keeper, in front, is not kept. The counter on the bar shows that the copy
# was seen: the text it counts is no clip any more.
e2e_app_window VaultKeeper 200x60+0+0; vault=$found
e2e_app_window Jotter 200x60+0+100; jotter=$found
e2e_front "$vault"
copy "from the vault"
e2e_reveal_bar || fail "the bar did not show with the settings open"
e2e_wait_text "Counter · no text" 60 "Quorvelle Bar" || fail "the counter on the bar still counts a clip: $e2e_texts"
kept "from the vault" && fail "the copy made in an ignored application was kept"
[ "$(clips)" = 2 ] || fail "the library holds $(clips) clips after a copy from an ignored application"
# The same copy made in another program is kept, and counted.
e2e_front "$jotter"
copy "from the vault"
e2e_until 60 kept "from the vault" || fail "the copy made in a program not ignored was not kept"
e2e_wait_text "3 clips" 30 "Quorvelle Bar" || fail "the clipboard tile does not count three clips: $e2e_texts"
e2e_wait_text "Counter" 30 "Quorvelle Bar" || fail "the counter on the bar does not count the kept clip: $e2e_texts"
xdotool mousemove 960 400
e2e_click_named "Remove Vault Keeper" "Quorvelle Settings" || fail "no minus for Vault Keeper"
await_stored ignoredBundleIDs "${with_vault%, \"org.example.VaultKeeper\"]}]" \
  || fail "the minus did not remove Vault Keeper alone: $(stored ignoredBundleIDs)"
e2e_until 30 absent "Vault Keeper" "Quorvelle Settings" || fail "Vault Keeper's row stayed: $e2e_texts"

# "Clear History…", then its question's "Clear History".
scroll_to "Clear History…"
e2e_click_named "Clear History…" "Quorvelle Settings" || fail "no Clear History…"
e2e_wait_text "Clear clipboard history?" 30 "Quorvelle Settings" || fail "no question before clearing: $e2e_texts"
e2e_wait_text "Pinned items and items in collections stay." 30 "Quorvelle Settings" || fail "the question's message: $e2e_texts"
e2e_click_named "Clear History" "Quorvelle Settings" || fail "no Clear History in the question"
e2e_until 30 e2e_output_is 0 clips || fail "the library still holds $(clips) clips"
e2e_until 30 absent "Clear clipboard history?" "Quorvelle Settings" || fail "the question stayed: $e2e_texts"

# --- Agents
e2e_click_named "Agents" "Quorvelle Settings" || fail "no Agents tab"
# The tab's page comes a moment after the click on a busy machine: read until it is there.
e2e_until 30 e2e_output_is true e2e_checked "Track AI agent sessions" "Quorvelle Settings" \
  || fail "tracking is not on at first"
# The switch from the keyboard: Tab reaches it, its ring shows around the pill (at the switch's
# right end), and Space turns it off as a click does.
e2e_locate_named "Track AI agent sessions" "Quorvelle Settings" || fail "no tracking switch"
switch_ring() { e2e_focus_ring "$grab" $((nx + nw - 34)) $((ny + (nh - 20) / 2)) 34; }
switch_ring && fail "the tracking switch shows a focus ring before Tab reached it"
e2e_tab_to "Track AI agent sessions" "Quorvelle Settings" || fail "Tab does not reach the tracking switch: $(e2e_focused "Quorvelle Settings")"
e2e_until 10 switch_ring || fail "the tracking switch with the keyboard shows no focus ring"
xdotool key space
await_stored agentsEnabled false || fail "tracking off stored $(stored agentsEnabled)"
e2e_until 30 e2e_output_is false e2e_checked "Track AI agent sessions" "Quorvelle Settings" \
  || fail "the switch still reads on"
e2e_click_named "Notify when a session finishes or needs me" "Quorvelle Settings" || fail "no notifications switch"
await_stored agentNotifications false || fail "notifications off stored $(stored agentNotifications)"

xdotool key Escape
e2e_reveal_bar || fail "the bar did not show again"
e2e_wait_text "0 clips" 60 "Quorvelle Bar" || fail "the clipboard tile does not count the cleared history: $e2e_texts"
e2e_until 60 absent "shop" "Quorvelle Bar" || fail "the session's tile stayed on the bar with tracking off: $e2e_texts"
xdotool mousemove 960 400
# The shelf, opened by its hot key, has nothing to show.
xdotool key --clearmodifiers alt+super+v
e2e_wait_text "Copy something" 60 "Quorvelle Clipboard" || fail "the shelf after clearing reads: $e2e_texts"
xdotool key Escape

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:' "$work/app.log" && fail "sanitizer report"
echo "PASS"
