#!/usr/bin/env bash
# usage: folders_any_name.sh <path to Quorvelle> <path to e2e_clipboard_owner>
# Data and settings folders named with characters outside the Basic Multilingual Plane
# ("📁 data", "💀 config": each character's second UTF-16 half looks like the mark of a byte that
# is not UTF-8). A text is copied, a file "📁 report.txt" is copied as a file manager copies it, a
# line is typed into the quick note and a settings tab chosen; after a quit every store is read
# back from those folders, the file clip names the very file, and nothing said it could not save.
set -euo pipefail
app=$1
owner=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
export LANG=C.UTF-8
unset LC_ALL
# The folders e2e_begin made, moved under names of the kind that lost every save.
mv "$XDG_DATA_HOME" "$HOME/📁 data"
mv "$XDG_CONFIG_HOME" "$HOME/💀 config"
export XDG_DATA_HOME="$HOME/📁 data" XDG_CONFIG_HOME="$HOME/💀 config"
data=$XDG_DATA_HOME/Pellandrine
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
library=$data/Clipboard/library.json
e2e_fail_logs=(library "$library" defaults "$defaults")
e2e_profile Notes e quickNote
report="$work/📝 notes/📁 report.txt"
mkdir -p "$(dirname "$report")"
printf 'the report\n' >"$report"

e2e_display
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "the accessibility bus did not come up"
e2e_start_app "$app" || fail "no instance socket"

clips() { e2e_clip_count "$library"; }
wait_clips() {
  e2e_until 60 e2e_output_at_least "$1" clips || fail "expected $1 clips, the library holds $(clips)"
}

# A text, then the file.
printf 'copied into 📁' >"$work/text"
xclip -quiet -selection clipboard -i "$work/text" >/dev/null 2>&1 &
e2e_pids+=($!)
wait_clips 1
"$owner" files "$report" >"$work/owner.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 grep -q owner "$work/owner.log" || fail "the file owner did not start"
wait_clips 2

# A line typed into the quick note.
e2e_reveal_bar || fail "the bar did not come out"
e2e_press_named "Quick Note" "Quorvelle Bar" || fail "no Quick Note tile: $(e2e_read_texts "Quorvelle Bar")"
e2e_await_window '^Quorvelle Widget Settings$' || fail "the quick note's panel did not open"
xdotool windowfocus --sync "$win" 2>/dev/null || true
e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || fail "the quick note's panel did not take the keyboard"
xdotool type --delay 40 "typed in the note"
note=$data/QuickNote.txt
e2e_until 60 e2e_output_is "typed in the note" cat "$note" || fail "the quick note was not saved: \"$(cat "$note" 2>/dev/null)\""
xdotool key Escape

# A setting: the settings window's tab, stored as it is chosen.
"$app" >"$work/second.log" 2>&1 || true
e2e_await_window '^Quorvelle Settings$' || fail "a second start did not bring up the settings"
e2e_press_named "Clipboard" "Quorvelle Settings" || fail "no Clipboard tab: $(e2e_read_texts "Quorvelle Settings")"
stored_tab() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("settingsTab", {}).get("value", ""))' "$defaults"; }
e2e_until 60 e2e_output_is clipboard stored_tab || fail "the tab was not stored: $(cat "$defaults")"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 30 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
! grep -E 'cannot save|quitting without saving' "$work/app.log" || fail "a store could not be saved"

# Every store, read back from the folders as named.
/usr/bin/python3 - "$library" "$report" <<'PY' || fail "the library does not hold both copies as made"
import json, sys
items = json.load(open(sys.argv[1], encoding="utf-8"))["items"]
report = sys.argv[2].encode("utf-8", "surrogateescape").decode("utf-8")
ok = [item["kind"] for item in items] == ["file", "text"]
ok = ok and items[0]["filePaths"] == [report] and "exactFilePaths" not in items[0]
ok = ok and items[1]["text"] == "copied into \U0001F4C1"
if not ok:
    print(json.dumps(items, indent=1, ensure_ascii=False), file=sys.stderr)
sys.exit(0 if ok else 1)
PY
[ "$(cat "$note")" = "typed in the note" ] || fail "the quick note reads \"$(cat "$note")\" after the quit"
[ "$(stored_tab)" = clipboard ] || fail "the settings lost the tab: $(cat "$defaults")"
[ -z "$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -name '*.unreadable-*' -o -name '.*.??????')" ] \
  || fail "something was set aside or left: $(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME")"
echo "PASS"
