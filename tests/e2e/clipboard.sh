#!/usr/bin/env bash
# usage: clipboard.sh <path to Quorvelle> <path to clipboard_owner> <path to hostile_clipboard_owner>
# Copies with xclip and with other programs on a virtual display while the application runs, and
# checks the clipboard library it writes: a text, a web address and a picture are recorded, a
# password manager's secret is not, and a clipboard owner that never answers holds nothing up. A
# large copy sent slowly over ten seconds arrives whole; one whose owner stops halfway is skipped
# about a second after it stopped, and the shelf says so.
set -euo pipefail
app=$1
owner=$2
hostile=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
folder=$XDG_DATA_HOME/Pellandrine/Clipboard
library=$folder/library.json
e2e_fail_logs=(library "$library")

clips() { if [ -f "$library" ]; then grep -c '"kind": ' "$library" || true; else echo 0; fi; }
# wait_clips <count> [seconds, 60 if not given]
wait_clips() {
  e2e_until "${2:-60}" e2e_output_at_least "$1" clips || fail "expected $1 clips, the library holds $(clips)"
}
# xclip serves the clipboard until the next copy takes it over.
copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}
wait_owner() {
  e2e_until 30 grep -q owner "$1" || fail "the clipboard owner did not start"
}

# One pinned clip from an earlier run, for the pinned-clip hot key.
mkdir -p "$folder"
cat >"$library" <<'JSON'
{"collections": [], "items": [{"collectionIDs": [], "createdAt": "2026-01-01T09:00:00Z",
  "id": "0A000000-0000-4000-8000-000000000001", "isPinned": true, "kind": "text", "text": "pinned note"}]}
JSON
chmod 640 "$library"

# Copied before the start: never recorded.
printf 'before the start' >"$work/before"
copy -i "$work/before"
e2e_wait_clipboard "before the start" 30 || fail "xclip does not hold the first copy: \"$e2e_clipboard\""
# The watcher starts with the start-up's last steps (its trace on); copies before that are the
# clipboard it found.
e2e_accessibility || fail "the accessibility bus did not come up"
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"

printf 'hello from xclip' >"$work/text"
copy -i "$work/text"
wait_clips 2
printf 'https://example.org/page' >"$work/link"
copy -i "$work/link"
wait_clips 3
base64 -d >"$work/pixel.png" <<<'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=='
copy -t image/png -i "$work/pixel.png"
wait_clips 4

"$owner" secret 'correct horse battery staple' >"$work/secret.log" 2>&1 &
e2e_pids+=($!)
wait_owner "$work/secret.log"
# A concealed copy is skipped without a trace: the watcher, looking twice a second, is given three
# looks at it.
sleep 1.5
[ "$(clips)" -eq 4 ] || fail "the secret was recorded"
grep -q 'correct horse' "$library" && fail "the secret reached the library"

# An owner that never answers: the watcher gives up on it within about a second a read, and the
# next copy is recorded as usual.
"$owner" silent >"$work/silent.log" 2>&1 &
e2e_pids+=($!)
wait_owner "$work/silent.log"
e2e_until 60 grep -q "cannot read the clipboard, skipped a copy" "$work/app.log" \
  || fail "the watcher did not give up on the silent owner"
kill -0 "$app_pid" 2>/dev/null || fail "the application ended"
printf 'after the silent owner' >"$work/after"
copy -i "$work/after"
wait_clips 5

# Ctrl+Alt+Super+1 puts the pinned clip on the clipboard, for other programs to paste, and the
# application does not record its own write.
xdotool key --clearmodifiers ctrl+alt+super+1
e2e_wait_clipboard "pinned note" || fail "the pinned clip is not on the clipboard (\"$e2e_clipboard\")"
# Its own write, were it recorded, would be within the watcher's next looks (twice a second).
sleep 1.5
[ "$(clips)" -eq 5 ] || fail "the application recorded its own write"
grep -q '"createdAt": "2026-01-01T09:00:00Z"' "$library" || fail "the pinned clip was recorded again"

grep -q '"text": "hello from xclip"' "$library" || fail "text missing"
grep -q '"text": "https:\\/\\/example.org\\/page"' "$library" || fail "link missing"
grep -q '"kind": "link"' "$library" || fail "the address is not a link"
grep -q '"kind": "image"' "$library" || fail "picture missing"
grep -q 'before the start' "$library" && fail "the copy made before the start was recorded"
pictures=("$folder"/Images/*.png)
[ ${#pictures[@]} -eq 1 ] || fail "expected one picture file, found ${#pictures[@]}"
cmp -s "${pictures[0]}" "$work/pixel.png" || fail "the picture file is not the copied PNG"
[ "$(stat -c %a "${pictures[0]}")" = 600 ] || fail "picture file mode $(stat -c %a "${pictures[0]}")"
# The library keeps the mode the user gave it.
[ "$(stat -c %a "$library")" = 640 ] || fail "library mode $(stat -c %a "$library")"
[ "$(stat -c %a "$folder")" = 700 ] || fail "folder mode $(stat -c %a "$folder")"

# 50 MB sent at 5 MB/s, as a busy program sends a large copy: it arrives whole, though it takes ten
# times the second an owner may stay silent.
"$hostile" paced 5000000 10 >"$work/paced.log" 2>&1 &
e2e_pids+=($!)
e2e_fail_logs+=(paced "$work/paced.log")
wait_owner "$work/paced.log"
paced_from=$(date +%s%3N)
wait_clips 6 120
paced_took=$(($(date +%s%3N) - paced_from))
[ "$paced_took" -ge 9000 ] || fail "the paced copy came in $paced_took ms, faster than it was sent"
/usr/bin/python3 - "$library" <<'PY' || fail "the paced copy is not in the library as it was sent"
import json, sys
import os
expected = "".join("line %07d\n" % i for i in range(50_000_000 // 13 + 1))[:50_000_000]
items = json.load(open(sys.argv[1]))["items"]
# A text this long is kept whole in a file of its own; the library holds its first lines.
texts = os.path.join(os.path.dirname(sys.argv[1]), "Texts")
def whole(item):
    name = item.get("textFileName")
    return name and item["text"].startswith(expected[:4096]) \
        and open(os.path.join(texts, name), "rb").read() == expected.encode()
sys.exit(0 if any(whole(item) for item in items) else 1)
PY

# An owner that stops halfway through a copy of 10 MB: skipped about a second after its last piece
# (the watcher looks every half second), nothing recorded, and the shelf says why.
"$hostile" paced 5000000 2 half >"$work/stalled.log" 2>&1 &
e2e_pids+=($!)
e2e_fail_logs+=(stalled "$work/stalled.log")
wait_owner "$work/stalled.log"
e2e_until 30 grep -q stalled "$work/stalled.log" || fail "the stalling owner never sent half its copy"
stalled_at=$(date +%s%3N)
e2e_until 30 grep -q 'skipped a copy: window 0x[0-9a-f]* sent nothing for 1000 ms' "$work/app.log" \
  || fail "the stalled copy was never skipped"
skipped_after=$(($(date +%s%3N) - stalled_at))
[ "$skipped_after" -le 3000 ] || fail "the stalled copy was skipped $skipped_after ms after its owner stopped"
[ "$(clips)" -eq 6 ] || fail "the stalled copy was recorded"
xdotool key --clearmodifiers alt+super+v
e2e_wait_text "Skipped a copy: the program stopped sending it." 60 "Quorvelle Clipboard" \
  || fail "the shelf does not say the copy was skipped: $e2e_texts"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
