#!/usr/bin/env bash
# usage: clipboard_files.sh <path to Quorvelle> <path to e2e_clipboard_owner>
# Two files copied as a file manager copies them: one in a folder named "x" and a line feed whose
# sub-folders spell the path of the user's private key, one whose own name holds a line feed. The
# history keeps one clip of exactly those two files, its card in the shelf names them as they are,
# and once the clip is taken back with a click, every form the clipboard offers (text/uri-list,
# x-special/gnome-copied-files, text) names those two files, each whole, and never the key.
set -euo pipefail
app=$1
owner=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
e2e_fail_logs=(library "$library")

mkdir -p -m 700 "$HOME/.ssh"
printf 'PRIVATE KEY\n' >"$HOME/.ssh/id_rsa"
# Split at its line feed, this path names "$work/x" and the key.
decoy=$work/x$'\n'$HOME/.ssh/id_rsa
mkdir -p "$(dirname "$decoy")"
printf 'decoy\n' >"$decoy"
note=$work/notes$'\n'final.txt
printf 'note\n' >"$note"
# The paths, NUL-separated, for the checks below (a line feed is part of them).
printf '%s\0' "$decoy" "$note" >"$work/expected"

clips() { e2e_clip_count "$library"; }
wait_clips() {
  e2e_until 60 e2e_output_at_least "$1" clips || fail "expected $1 clips, the library holds $(clips)"
}

e2e_accessibility || fail "the accessibility bus did not come up"
# The watcher starts with the start-up's last steps (its trace on).
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"

"$owner" files "$decoy" "$note" >"$work/owner.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 grep -q owner "$work/owner.log" || fail "the file owner did not start"
wait_clips 1
/usr/bin/python3 - "$library" "$work/expected" <<'PY' || fail "the library does not hold the two files, each whole"
import json, sys
expected = open(sys.argv[2], "rb").read().decode().split("\0")[:-1]
items = json.load(open(sys.argv[1]))["items"]
sys.exit(0 if len(items) == 1 and items[0]["kind"] == "file" and items[0]["filePaths"] == expected else 1)
PY

# Another copy comes on top, so taking the files back is a write of the application's own.
printf 'something else' >"$work/text"
xclip -quiet -selection clipboard -i "$work/text" >/dev/null 2>&1 &
e2e_pids+=($!)
wait_clips 2

# The card names the two files as they are: the decoy by its own name, the note with its line
# feed shown. A click on it, as the user takes a clip back, puts the files on the clipboard.
xdotool key --clearmodifiers alt+super+v
names="id_rsa, notes␊final.txt"
e2e_wait_text "$names" 60 "Quorvelle Clipboard" || fail "the shelf does not name the two files: $e2e_texts"
e2e_click_named "$names" "Quorvelle Clipboard" || fail "no card to click for the two files"

# What another program pastes, in each form offered, once the clipboard is the application's.
e2e_read_offered_files || fail "the clipboard is not the application's files after the click"
for target in text/uri-list x-special/gnome-copied-files UTF8_STRING; do
  grep -qx "$target" "$work/offered.targets" || fail "the clipboard does not offer $target"
done
/usr/bin/python3 - "$work" "$HOME/.ssh/id_rsa" <<'PY' || fail "the clipboard does not offer the two files, each whole"
import sys
from urllib.parse import quote, unquote
work, key = sys.argv[1], sys.argv[2]
expected = open(work + "/expected", "rb").read().decode().split("\0")[:-1]
# As file managers write them: every byte RFC 3986 does not allow in a path escaped.
uris = ["file://" + quote(path, safe="/!$&'()*+,;=:@") for path in expected]
read = lambda name: open(work + "/offered." + name, "rb").read().decode()
problems = []
if read("uris") != "".join(uri + "\r\n" for uri in uris):
    problems.append("text/uri-list: %r" % read("uris"))
if read("gnome") != "\n".join(["copy"] + uris):
    problems.append("x-special/gnome-copied-files: %r" % read("gnome"))
if read("text") != "\n".join(uris):
    problems.append("text: %r" % read("text"))
for form in ("uris", "gnome", "text"):
    lines = [line for line in read(form).splitlines() if line.startswith("file://")]
    named = [unquote(line[len("file://"):]) for line in lines]
    if named != expected or key in named:
        problems.append("%s names %r" % (form, named))
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
# The application's own write is not recorded again.
sleep 1.5  # the watcher's next looks (twice a second): time for a capture that must not happen
[ "$(clips)" -eq 2 ] || fail "the application recorded its own write ($(clips) clips)"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
