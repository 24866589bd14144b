#!/usr/bin/env bash
# usage: clipboard_file_bytes.sh <path to Quorvelle> <path to e2e_clipboard_owner>
# A file whose name is not UTF-8 ("Pr\xE4sentation.txt", from an ISO-8859-1 disk) beside its
# look-alike whose name holds U+FFFD in the byte's place. Each is copied as a file manager copies
# it, the look-alike by one that offers only x-special/gnome-copied-files and text. The history
# keeps two file clips, the library the first one's exact bytes, and the shelf shows the two
# names apart. Once the first card is taken back with a click, every form the clipboard offers
# (text/uri-list, x-special/gnome-copied-files, UTF8_STRING), read as bytes, names exactly the
# bytes copied, never the look-alike.
set -euo pipefail
app=$1
owner=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
# The user's locale is UTF-8, as on every desktop: it is the names that are not.
export LANG=C.UTF-8
unset LC_ALL
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
e2e_fail_logs=(library "$library")

odd=$work/Pr$'\xE4'sentation.txt
lookalike=$work/Pr$'\xEF\xBF\xBD'sentation.txt
printf 'latin1\n' >"$odd"
printf 'look-alike\n' >"$lookalike"

clips() { e2e_clip_count "$library"; }
wait_clips() {
  e2e_until 60 e2e_output_at_least "$1" clips || fail "expected $1 clips, the library holds $(clips)"
}

e2e_accessibility || fail "the accessibility bus did not come up"
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"

"$owner" files "$odd" >"$work/owner.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 grep -q owner "$work/owner.log" || fail "the file owner did not start"
wait_clips 1
"$owner" gnome-files "$lookalike" >"$work/owner2.log" 2>&1 &
e2e_pids+=($!)
e2e_until 30 grep -q owner "$work/owner2.log" || fail "the second file owner did not start"
wait_clips 2
/usr/bin/python3 - "$library" "$work" <<'PY' || fail "the library does not keep the two files apart"
import json, sys
from urllib.parse import quote
items = json.load(open(sys.argv[1]))["items"]
work = sys.argv[2].encode()
odd = quote(work + b"/Pr\xe4sentation.txt", safe="/!$&'()*+,;=:@")
lookalike = (work + b"/Pr\xef\xbf\xbdsentation.txt").decode()
kinds = [item["kind"] for item in items]
# Newest first: the look-alike copied by a file manager offering only GNOME's form is a file clip.
ok = kinds == ["file", "file"] and items[0]["filePaths"] == [lookalike] and "exactFilePaths" not in items[0]
ok = ok and items[1]["exactFilePaths"] == [odd] and items[1]["filePaths"] == [lookalike]
if not ok:
    print(json.dumps(items, indent=1), file=sys.stderr)
sys.exit(0 if ok else 1)
PY

# Another copy comes on top, so taking the file back is a write of the application's own.
printf 'something else' >"$work/text"
xclip -quiet -selection clipboard -i "$work/text" >/dev/null 2>&1 &
e2e_pids+=($!)
wait_clips 3

xdotool key --clearmodifiers alt+super+v
# The byte is shown by its value; the look-alike by its own name.
e2e_wait_text 'Pr\xE4sentation.txt' 60 "Quorvelle Clipboard" || fail "the shelf does not mark the byte: $e2e_texts"
e2e_wait_text 'Pr�sentation.txt' 60 "Quorvelle Clipboard" || fail "the shelf does not show the look-alike: $e2e_texts"
e2e_click_named 'Pr\xE4sentation.txt' "Quorvelle Clipboard" || fail "no card to click for the file"

e2e_read_offered_files || fail "the clipboard is not the application's file after the click"
/usr/bin/python3 - "$work" <<'PY' || fail "the clipboard does not offer the bytes copied"
import sys
from urllib.parse import quote, unquote_to_bytes
work = sys.argv[1]
odd = work.encode() + b"/Pr\xe4sentation.txt"
uri = b"file://" + quote(odd, safe="/!$&'()*+,;=:@").encode()
read = lambda name: open(work + "/offered." + name, "rb").read()
problems = []
for form, expected in (("uris", uri + b"\r\n"), ("gnome", b"copy\n" + uri), ("text", uri)):
    got = read(form)
    named = [unquote_to_bytes(line[len(b"file://"):]) for line in got.splitlines() if line.startswith(b"file://")]
    if got != expected or named != [odd]:
        problems.append("%s: %r names %r" % (form, got, named))
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
# What is pasted from it is the file copied, not the look-alike.
[ "$(cat -- "$odd")" = latin1 ] || fail "the copied file changed"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
