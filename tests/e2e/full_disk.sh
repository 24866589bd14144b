#!/usr/bin/env bash
# usage: full_disk.sh <path to Quorvelle>
# The data folder fills to the last byte under the running application: a copy made then leaves
# the clipboard library byte for byte as it was (a pinned clip and a collection in it), the user is
# told once by a toast that changes are not being saved, and once there is room again the copy, and
# a picture copied meanwhile, reach the disk without another one. Full again, a quit says in the log
# what it could not save. The start first clears what saves cut short left, and nothing else. The folder is a small tmpfs when the walk runs as root
# (as CI does); elsewhere the application runs under a file-size limit of zero bytes (RLIMIT_FSIZE),
# lifted from outside with prlimit for the "room again" part.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
data=$XDG_DATA_HOME/Pellandrine
library=$data/Clipboard/library.json
e2e_fail_logs=(library "$library")
mounted=""
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=1m,mode=0700 tmpfs "$data"; then
  mounted=$data
  # Unmounted before e2e_cleanup removes $work (lazily: the application may still hold it).
  trap 'umount -l "$mounted" 2>/dev/null || true; e2e_cleanup' EXIT
fi
e2e_display
e2e_accessibility || fail "no accessibility bus"

# An earlier run's library: a pinned clip in a collection.
mkdir -p "$data/Clipboard"
cat >"$library" <<'JSON'
{"collections": [{"id": "0C000000-0000-4000-8000-000000000001", "name": "Work"}],
 "items": [{"collectionIDs": ["0C000000-0000-4000-8000-000000000001"], "createdAt": "2026-01-01T09:00:00Z",
  "id": "0A000000-0000-4000-8000-000000000001", "isPinned": true, "kind": "text", "text": "pinned note"}]}
JSON
cp "$library" "$work/library.before"
# What a save cut short by a kill leaves beside its file, and files of the user's that only look so.
head -c 200000 /dev/zero >"$data/Clipboard/.library.json.quorvelle-save-Xa3k9Q"
printf '[]' >"$data/.profiles.json.quorvelle-save-q1W2e3"
printf 'mine' >"$data/Clipboard/.library.json.keep"
printf 'mine' >"$data/Clipboard/.library.json.backup"
printf 'mine' >"$data/library.json.quorvelle-save-Xa3k9Q"

copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}

# The start-up's steps and each save's outcome in the application's output.
export QT_LOGGING_RULES="quorvelle.startup=true;quorvelle.clipboard.debug=true"
if [ -n "$mounted" ]; then
  e2e_start_app "$app" || fail "no instance socket"
else
  e2e_start_app bash -c 'ulimit -f 0; exec "$0"' "$app" || fail "no instance socket"
fi
# The clipboard watcher and the hot keys start with the start-up's last steps.
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"
# The library was read: the shelf lists the pinned clip; and nothing was written.
xdotool key --clearmodifiers alt+super+v
e2e_wait_text "pinned note" 60 "Quorvelle Clipboard" || fail "the shelf does not list the library's clip: $e2e_texts"
shelf_closed() { ! xdotool search --onlyvisible --name '^Quorvelle Clipboard$' >/dev/null 2>&1; }
xdotool key --clearmodifiers Escape
e2e_until 60 shelf_closed || fail "Escape left the shelf open"
cmp -s "$library" "$work/library.before" || fail "the start changed the library"
[ ! -e "$data/Clipboard/.library.json.quorvelle-save-Xa3k9Q" ] && [ ! -e "$data/.profiles.json.quorvelle-save-q1W2e3" ] \
  || fail "the start left what a cut-short save left: $(ls -a "$data" "$data/Clipboard")"
[ -e "$data/Clipboard/.library.json.keep" ] && [ -e "$data/Clipboard/.library.json.backup" ] \
  && [ -e "$data/library.json.quorvelle-save-Xa3k9Q" ] \
  || fail "the start removed a file of the user's: $(ls -a "$data" "$data/Clipboard")"
rm -f "$data/Clipboard/.library.json.keep" "$data/Clipboard/.library.json.backup" "$data/library.json.quorvelle-save-Xa3k9Q"

# The disk fills while the application runs.
if [ -n "$mounted" ]; then
  head -c 2M /dev/zero >"$data/filler" 2>/dev/null || true
  [ "$(df --output=avail "$data" | tail -n1 | tr -d ' ')" = 0 ] || fail "the disk is not full: $(df "$data")"
fi

e2e_watch_texts "$work/toast-readings" "Quorvelle Toast"
printf 'copied onto a full disk' >"$work/text"
copy -i "$work/text"
e2e_until 30 grep -q 'Pellandrine: cannot save clipboard library: ' "$work/app.log" \
  || fail "no log line for the failed save"
cmp "$library" "$work/library.before" || fail "the library changed on a full disk: $(wc -c <"$library") bytes"
[ -z "$(find "$data/Clipboard" -name '.library.json.*')" ] || fail "a temporary file was left: $(ls -a "$data/Clipboard")"
e2e_until 30 grep -qxF "label	Changes are not being saved" "$work/toast-readings" \
  || fail "no toast: $(sort -u "$work/toast-readings")"
grep -A1 -xF "label	Changes are not being saved" "$work/toast-readings" \
  | grep -qE "^label	library.json in .*/Pellandrine/Clipboard: (No space left on device|File too large)$" \
  || fail "the toast does not say why: $(sort -u "$work/toast-readings")"

# A second copy on the full disk: still told only once, logged only once.
printf 'a second copy' >"$work/text2"
copy -i "$work/text2"
# Its save was tried (the library then held three clips) and refused...
e2e_until 60 grep -q 'history not saved: 3 clips' "$work/app.log" || fail "the second copy was never saved or refused"
# ...and then given the time for a wrong change or a second toast to show, a duration.
sleep 2
cmp "$library" "$work/library.before" || fail "the library changed at the second copy"
kill "$e2e_watch_pid"
[ "$(grep -c 'cannot save clipboard library' "$work/app.log")" = 1 ] \
  || fail "the failure was logged more than once: $(grep 'cannot save' "$work/app.log")"

# A picture copied on the full disk: nothing of it on the disk yet, and it is kept all the same.
python3 - "$work/picture.png" <<'PY'
import struct, sys, zlib
w, h = 40, 30
raw = b"".join(b"\0" + bytes([200, 40, 90]) * w for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
picture=$(sha256sum "$work/picture.png" | cut -d' ' -f1).png
copy -t image/png -i "$work/picture.png"
e2e_until 30 grep -q 'Pellandrine: cannot save clipboard image: ' "$work/app.log" \
  || fail "no log line for the picture that could not be written"
cmp "$library" "$work/library.before" || fail "the library changed at the picture"

# Room again: both copies and the picture reach the disk without another copy, the pinned clip and
# collection kept.
if [ -n "$mounted" ]; then
  rm -f "$data/filler"
else
  prlimit --pid "$app_pid" --fsize=unlimited
fi
e2e_until 60 grep -q "\"$picture\"" "$library" || fail "the library was not saved once there was room"
grep -q '"a second copy"' "$library" || fail "the second copy is missing"
grep -q '"copied onto a full disk"' "$library" || fail "the first copy is missing"
grep -q '"pinned note"' "$library" && grep -q '"Work"' "$library" || fail "the pinned clip or the collection is gone"
e2e_until 30 cmp -s "$data/Clipboard/Images/$picture" "$work/picture.png" || fail "the picture was not written once there was room"

# Full again, a copy, and a quit before there is room: the quit tries once more and says what it
# could not save.
if [ -n "$mounted" ]; then
  head -c 2M /dev/zero >"$data/filler" 2>/dev/null || true
else
  prlimit --pid "$app_pid" --fsize=0
fi
cp "$library" "$work/library.before"
printf 'copied before the quit' >"$work/text3"
copy -i "$work/text3"
failed_again() { [ "$(grep -c 'cannot save clipboard library' "$work/app.log")" -ge 2 ]; }
e2e_until 30 failed_again || fail "no log line for the failed save"
e2e_stop_app
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
grep -q 'Pellandrine: quitting without saving library.json: ' "$work/app.log" \
  || fail "the quit did not say what it could not save: $(grep Pellandrine "$work/app.log")"
cmp "$library" "$work/library.before" || fail "the library changed on the full disk at quit"
echo "PASS"
