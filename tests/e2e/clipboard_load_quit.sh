#!/usr/bin/env bash
# usage: clipboard_load_quit.sh <path to Quorvelle>
# A long clipboard history still loading when a text is copied, and the user quits at once: the
# quit does not wait for the load, and the next start has the copy in the history, once.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
folder=$XDG_DATA_HOME/Pellandrine/Clipboard
library=$folder/library.json
pending=$folder/pending.json
e2e_fail_logs=()

# 1,999 clips of 40 KB, under the largest history the settings offer: a history that takes the
# sanitized build seconds to read, of which the copy drops nothing.
mkdir -p "$folder" "$XDG_CONFIG_HOME/Pellandrine"
printf '{"clipboardLimit": {"kind": "integer", "value": 2000}}\n' >"$XDG_CONFIG_HOME/Pellandrine/defaults.json"
/usr/bin/python3 - "$library" <<'PY'
import json, sys, uuid
items = [{"collectionIDs": [], "createdAt": "2026-01-01T09:%02d:%02dZ" % (i // 60 % 60, i % 60),
          "id": str(uuid.UUID(int=i + 1, version=4)).upper(), "isPinned": False, "kind": "text",
          "text": ("clip %d " % i) + "x" * 40000} for i in range(1999)]
with open(sys.argv[1], "w") as out:
    json.dump({"collections": [], "items": items}, out)
PY
size=$(stat -c %s "$library")

printf 'copied while the history loads' >"$work/text"
e2e_accessibility || fail "the accessibility bus did not come up"
QT_LOGGING_RULES="quorvelle.clipboard=true" e2e_start_app "$app" || fail "no instance socket"
xclip -quiet -selection clipboard -i "$work/text" >/dev/null 2>&1 &
e2e_pids+=($!)
e2e_until 60 grep -q "copy read: text" "$work/app.log" || fail "the copy was not read"
loading=no
grep -q "history saved" "$work/app.log" || loading=yes
stopped_at=$(date +%s%3N)
e2e_stop_app
quit_ms=$(($(date +%s%3N) - stopped_at))
[ "$app_status" = timeout ] && fail "did not end within 30 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "the quit took $quit_ms ms (the history still loading: $loading)"
[ "$quit_ms" -le 8000 ] || fail "the quit waited $quit_ms ms"
# The copy is on the disk, in the history or beside it, and the history is whole.
grep -q 'copied while the history loads' "$library" "$pending" 2>/dev/null || fail "the copy is not on the disk"
[ "$(stat -c %s "$library")" -ge "$size" ] || fail "the history lost clips"

# The next start reads it back into the history, and lets what was kept beside it go.
QT_LOGGING_RULES="quorvelle.clipboard=true" e2e_start_app "$app" || fail "no instance socket"
e2e_until 240 grep -q '"text": "copied while the history loads"' "$library" \
  || fail "the copy did not reach the history"
e2e_until 60 test ! -e "$pending" || fail "the clips kept at the quit were not let go"
[ "$(grep -o 'copied while the history loads' "$library" | wc -l)" -eq 1 ] || fail "the copy is in the history twice"
grep -q '"text": "clip 1998 ' "$library" || fail "the oldest clip of the history went"
e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 30 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
