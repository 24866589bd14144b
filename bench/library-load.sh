#!/usr/bin/env bash
# What a clipboard history far past its limit costs at start-up: a library file of 100,000 text
# clips (and the setting clipboardLimit at 100,000, which the application holds to its largest
# limit, 2,000), the application started on a virtual display with a temporary home, and its main
# thread's holds read from its answers over its single-instance socket (bench/lib/holds.sh) from
# its first answer until the library has been cut, written back and the application has settled;
# then its resident memory. The same start without a library, and with only the 2,000 clips the cut
# keeps, for the figures of a start alone and of the history it keeps. Budget: loading a history
# holds the main thread at most 300 ms; the script fails when it is missed or the cut was not made.
# usage: bench/library-load.sh <path to Quorvelle> [clips, default 100000]
#   bench/under-load.sh 4,5 2 bench/library-load.sh build/release/bin/Quorvelle
set -euo pipefail
app=$1
clips=${2:-100000}

source "$(dirname "$0")/lib/cpu.sh"
source "$(dirname "$0")/lib/holds.sh"
source "$(dirname "$0")/lib/budget.sh"
bench_begin
e2e_set_default buddyLevel string '"off"'
e2e_set_default clipboardLimit integer 100000
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
mkdir -p -m 700 "$(dirname "$library")"
python3 - "$work/library.json" "$clips" <<'PY'
import json, sys, uuid, datetime
path, count = sys.argv[1], int(sys.argv[2])
start = datetime.datetime(2026, 1, 1)
words = "the quick brown fox jumps over a lazy dog while the clipboard keeps every line".split()
items = []
for i in range(count):
    text = "clip %06d: " % i + " ".join(words[(i + k) % len(words)] for k in range(12))
    items.append({"collectionIDs": [], "createdAt": (start - datetime.timedelta(seconds=i)).strftime("%Y-%m-%dT%H:%M:%SZ"),
                  "id": str(uuid.UUID(int=i + 1, version=4)).upper(), "isPinned": False, "kind": "text",
                  "sourceBundleID": "org.example.editor", "text": text})
json.dump({"collections": [], "items": items}, open(path, "w"), indent=4)
json.dump({"collections": [], "items": items[:2000]}, open(path.replace(".json", "-kept.json"), "w"), indent=4)
PY
echo "library: $clips clips, $(($(stat -c %s "$work/library.json") / 1048576)) MB; machine load $(cut -d' ' -f1-3 /proc/loadavg)"

# start <label> [library file]: one start, measured until it has settled; prints its figures.
start() {
  local label=$1 with=${2:-} from end
  rm -f "$library"
  [ -n "$with" ] && cp "$with" "$library"
  bench_start_app "$app"
  holds_begin
  from=$(head -n1 "$work/pings" | cut -d' ' -f1)
  # What the start held before it could answer at all.
  local first=$((from - ${e2e_launched%.*} * 1000 - 10#$(cut -c1-3 <<<"${e2e_launched#*.}")))
  if [ -n "$with" ]; then
    # Cut and written back: the file holds the clips kept.
    e2e_until 600 e2e_output_is 2000 python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["items"]))' "$library" \
      || budget_fail "$label: the library was not cut to 2,000 clips"
  fi
  sleep 3
  holds_settle 200 3 600 || echo "$label: still busy after ten minutes" >&2
  end=$(holds_last_answer)
  echo "$label: first answer $first ms after the launch; main thread held $(holds_longest "$from" "$end") ms at most from then" \
    "[holds of 100 ms or more: $(holds_at_least 100 "$from" "$end")]; resident $(rss_mb) MB"
  [ -z "$with" ] || budget_at_most "$label: the longest hold of the main thread" "$(holds_longest "$from" "$end")" 300 " ms"
  e2e_stop_app
}

start "without a library"
# What the history holds once cut, for the cost of its clips alone.
start "with the 2,000 clips kept" "$work/library-kept.json"
start "with $clips clips" "$work/library.json"
budget_exit
