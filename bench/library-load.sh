#!/usr/bin/env bash
# What a clipboard history far past its limit costs at start-up: a library file of 100,000 text
# clips (and the setting clipboardLimit at 100,000, which the application holds to its largest
# limit, 2,000), the application started on a virtual display with a temporary home, and its main
# thread's holds read from its answers over its single-instance socket (bench/lib/holds.sh) from
# its first answer until the library has been cut, written back and the application has settled;
# then its resident memory. The same start without a library, and with only the 2,000 clips the cut
# keeps, for the figures of a start alone and of the history it keeps. Budget: loading a history
# holds the main thread at most 300 ms; the script fails when it is missed or the cut was not made.
# Then what a history of long texts costs in memory: libraries of 300 MB and of 1 GB (2,050 clips, a
# few of them 50-64 MB logs, the rest of a few hundred KB, as an older version kept them: every
# text inside the file), each started once and measured from the launch until the cut history
# has been written back: the time, the peak of the resident memory (VmHWM) and the resident memory
# once settled. Budgets for a library of N MB: peak at most N + 100 MB, at rest at most N/4 + 100 MB.
# usage: bench/library-load.sh <path to Quorvelle> [clips, default 100000] [sizes in MB, default "300 1024"]
#   bench/under-load.sh 4,5 2 bench/library-load.sh build/release/bin/Quorvelle
set -euo pipefail
app=$1
clips=${2:-100000}
sizes=${3:-300 1024}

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

# sized <MB>: one start with a library of about that many MB of long texts; prints its figures and
# checks its budgets.
sized() {
  local mb=$1 file=$work/library-$1.json inode launched written size peak rest
  python3 - "$file" "$mb" <<'PY'
import json, sys, uuid, datetime
path, mb = sys.argv[1], int(sys.argv[2])
total, count, cap = mb << 20, 2050, 64 << 20
big = -(-(total // 2) // cap)
big_size = min(cap, (total // 2) // big)
small_size = (total - big * big_size) // (count - big)
# Log lines with what a JSON string escapes and what is not ASCII, as a copied log holds.
line = '2026-01-01T12:00:00Z INFO worker[42]: request "GET /api/v1/items?q=caf\u00e9" took 12 ms\t\u2713 ok\n'
start = datetime.datetime(2026, 1, 1)
with open(path, "w") as out:
    out.write('{\n    "collections": [\n    ],\n    "items": [\n')
    for i in range(count):
        size = big_size if i % (count // big) == 1 and i // (count // big) < big else small_size
        head = "log %05d\n" % i
        text = head + line * ((size - len(head)) // len(line) + 1)
        text = text[:size]
        item = {"collectionIDs": [], "createdAt": (start - datetime.timedelta(seconds=i)).strftime("%Y-%m-%dT%H:%M:%SZ"),
                "id": str(uuid.UUID(int=i + 1, version=4)).upper(), "isPinned": False, "kind": "text",
                "sourceBundleID": "org.example.terminal", "text": text}
        out.write(("        " if i == 0 else ",\n        ") + json.dumps(item, indent=None))
    out.write('\n    ]\n}\n')
PY
  size=$(($(stat -c %s "$file") / 1048576))
  rm -f "$library"
  cp "$file" "$library"
  rm -f "$file"
  inode=$(stat -c %i "$library")
  bench_start_app "$app"
  launched=$(now_ms)
  # Loaded, cut to the limit and written back: the file is a new one.
  if e2e_until 900 sh -c '[ "$(stat -c %i "$1" 2>/dev/null)" != "$2" ]' _ "$library" "$inode"; then
    written=$(( $(now_ms) - launched ))
  else
    budget_fail "library of $size MB: not written back within 15 minutes"
    written=-1
  fi
  holds_begin
  holds_settle 200 3 600 || echo "library of $size MB: still busy after ten minutes" >&2
  sleep 5
  peak=$(awk '/^VmHWM/ {printf "%d", $2 / 1024}' "/proc/$app_pid/status")
  rest=$(rss_mb)
  echo "library of $size MB: loaded, cut and written back $written ms after the launch; peak $peak MB," \
    "at rest $rest MB; library file now $(($(stat -c %s "$library") / 1048576)) MB" \
    "[machine load $(cut -d' ' -f1-3 /proc/loadavg)]"
  budget_at_most "library of $size MB: peak resident memory" "$peak" $((size + 100)) " MB"
  budget_at_most "library of $size MB: resident memory at rest" "$rest" $((size / 4 + 100)) " MB"
  e2e_stop_app
  rm -rf "$library" "$(dirname "$library")/Texts"
}

for mb in $sizes; do sized "$mb"; done
budget_exit
