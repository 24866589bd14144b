#!/usr/bin/env bash
# usage: settings_buddy.sh <path to Quorvelle> <path to tray_host>
# The Buddy tab of the real settings window, with a home whose ~/.claude/settings.json runs the
# user's own status line: "Connect" points it at our quoted hook script and keeps the user's
# command aside, "Disconnect" gives the user's file back byte for byte, and "Important only"
# stores "buddyLevel".
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_session_bus || fail "no session bus"

e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
# The window opens on the Buddy tab; the welcome guide stays done.
python3 - "$defaults" <<'PY'
import json, sys
path = sys.argv[1]
values = json.load(open(path))
values["welcomeDone"] = {"kind": "bool", "value": True}
values["settingsTab"] = {"kind": "string", "value": "buddy"}
json.dump(values, open(path, "w"))
PY
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' "$defaults" "$1"; }

# The user's own status line, in a file laid out as Claude Code's settings often are.
claude=$HOME/.claude/settings.json
mkdir -p "$HOME/.claude"
cat >"$claude" <<'JSON'
{
  "model": "opus",
  "statusLine": {
    "type": "command",
    "command": "~/bin/my-line.sh --short",
    "padding": 0
  }
}
JSON
cp "$claude" "$work/original.json"
script=$XDG_DATA_HOME/Pellandrine/claude-statusline.sh
command_in() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["statusLine"]["command"])' "$claude"; }

e2e_start_app_in_tray "$app"
e2e_tray_click "Settings…"
e2e_await_window '^Quorvelle Settings$' || fail "no settings window"
window=$win

# Clicks at ($1, $2) until `$3` holds (20 s each time); a window still coming up on a loaded
# machine may miss the first click.
click_until() {
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove --window "$window" "$1" "$2" click 1
    e2e_until 20 eval "$3" && return 0
  done
  return 1
}

# "Important only", the middle segment of "Buddy speaks up" at the top of the pane.
click_until 489 101 '[ "$(stored buddyLevel)" = important ]' || fail "Important only stored '$(stored buddyLevel)'"

# Clicks at ($1, $2) once the pane is scrolled to its end, until `$3` holds (20 s each time). The
# wheel's scrolling glides, so a loaded machine may still be moving the pane when the click comes:
# then the click is tried again.
click_at_end_until() {
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove --window "$window" 300 300
    for _ in $(seq 30); do xdotool click 5; done
    # The wheel's glide, as a hand lets it end: a duration (a click during it is tried again).
    sleep 1
    xdotool mousemove --window "$window" "$1" "$2" click 1
    e2e_until 20 eval "$3" && return 0
  done
  return 1
}

# "Connect", in the "Claude limit" section, above the Ask Buddy and Quick Translate sections at the
# end of the pane.
quoted="'$script'"
click_at_end_until 546 74 '[ "$(command_in 2>/dev/null)" = "$quoted" ]' || true
[ "$(command_in)" = "$quoted" ] || fail "Connect wrote the command '$(command_in)'"
[ -x "$script" ] || fail "no hook script at $script"
[ "$(cat "$XDG_DATA_HOME/Pellandrine/claude-statusline-original")" = "~/bin/my-line.sh --short" ] \
  || fail "the user's own command was not kept aside"
cmp -s "$claude.pellandrine-backup" "$work/original.json" || fail "no backup of the user's file"
[ "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["model"])' "$claude")" = opus ] \
  || fail "Connect lost the user's other settings"

# The same button now reads "Disconnect"; without the budget below it, it stands lower at the end
# of the pane.
click_at_end_until 538 150 '[ "$(command_in 2>/dev/null)" = "~/bin/my-line.sh --short" ]' || true
[ "$(command_in)" = "~/bin/my-line.sh --short" ] || fail "Disconnect left the command '$(command_in)'"
# Byte for byte: the user's file as it was, since only our write ever touched it.
cmp -s "$claude" "$work/original.json" || {
  diff "$work/original.json" "$claude" >&2 || true
  fail "Disconnect did not give the user's file back as it was"
}

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
echo "PASS"
