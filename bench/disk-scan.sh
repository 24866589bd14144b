#!/usr/bin/env bash
# The disk-scan budget: at most 0.8x the wall time of `du` on the same tree (also beside two busy
# loops on the same two cores: bench/under-load.sh 2,3 2 bench/disk-scan.sh), with the same
# totals, warm and cold; and the duplicate search beside jdupes with the same 100 MB floor.
# Generates each tree under a temporary folder, runs the tools one after another, prints their
# figures, and deletes the trees at the end.
#
# usage: bench/disk-scan.sh [build folder, default build/release]
#   DISK_BENCH_DIR    where the trees go (default $TMPDIR/quorvelle-disk-bench)
#   DISK_BENCH_TREES  which trees (default "million source skewed mixed"; "none" for none)
#   DISK_BENCH_COLD   0 leaves out the cold runs
#   DISK_BENCH_DUPS_DIR  an existing folder for the duplicate search instead of the generated one
#   DISK_BENCH_RUNS   timed runs of each duplicate search (default 5)
# Cold runs drop the page cache (root only); without the right to, they are left out. The script
# fails when the scanner takes more than 0.8x du's time on a tree, or a total or a set differs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
tool=$build/bench/bench_disk_scan
[ -x "$tool" ] || { echo "build bench_disk_scan first (release preset)" >&2; exit 1; }
source "$root/bench/lib/budget.sh"
data=${DISK_BENCH_DIR:-${TMPDIR:-/tmp}/quorvelle-disk-bench}
trees=${DISK_BENCH_TREES:-million source skewed mixed}
[ "$trees" = none ] && trees=
trap 'rm -rf "$data"' EXIT
mkdir -p "$data"

drop_caches() { sync; echo 3 > /proc/sys/vm/drop_caches 2>/dev/null; }
seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

for tree in $trees; do
  dir=$data/$tree
  "$tool" generate "$dir" "$tree"
  files=$(find "$dir" -xdev -type f | wc -l)
  du_total=$(du -s -x -B1 "$dir" | cut -f1)
  # du counts each folder's own blocks too; the scanner counts files and links only.
  folder_bytes=$(find "$dir" -xdev -type d -printf '%b\n' | awk '{s+=$1} END {print s*512}')
  echo "== $tree: find counts $files files; du less its folders: $((du_total - folder_bytes)) bytes"
  for cache in warm cold; do
    if [ $cache = cold ]; then
      [ "${DISK_BENCH_COLD:-1}" = 0 ] && continue
      drop_caches || { echo "   (cold runs need root)"; continue; }
    else
      du -s -x "$dir" >/dev/null
    fi
    du_time=$(seconds du -s -x -B1 "$dir")
    [ $cache = cold ] && drop_caches
    find_time=$(seconds sh -c "find '$dir' -xdev -type f | wc -l")
    [ $cache = cold ] && drop_caches
    ours=$("$tool" scan "$dir")
    ours_files=$(echo "$ours" | awk '/^files /{print $2}')
    ours_bytes=$(echo "$ours" | awk '/^bytes /{print $2}')
    ours_time=$(echo "$ours" | awk '/^scan_seconds /{print $2}')
    printf '   %s: du %.3fs (%.0f files/s)  find %.3fs  scanner %.3fs (%.0f files/s), analysis %ss, %s files, %s bytes, peak %s KB\n' \
      $cache "$du_time" "$(echo "$files / $du_time" | bc -l)" "$find_time" "$ours_time" \
      "$(echo "$ours_files / $ours_time" | bc -l)" "$(echo "$ours" | awk '/^analysis_seconds /{print $2}')" \
      "$ours_files" "$ours_bytes" \
      "$(echo "$ours" | awk '/^peak_kb /{print $2}')"
    budget_at_most "$tree, $cache: the scanner's time over du's" "$(echo "$ours_time / $du_time" | bc -l | xargs printf '%.2f')" 0.8 x
    [ "$ours_files" = "$files" ] || budget_fail "   MISMATCH: file count"
    [ "$ours_bytes" = "$((du_total - folder_bytes))" ] || budget_fail "   MISMATCH: bytes"
  done
  rm -rf "$dir"
done

# Duplicates beside jdupes with the same floor: the same sets, and whole processes timed in turns,
# warm (each has run once before), best of DISK_BENCH_RUNS; then one cold pair.
dir=${DISK_BENCH_DUPS_DIR:-$data/dups}
[ -n "${DISK_BENCH_DUPS_DIR:-}" ] || "$tool" generate "$dir" dups
runs=${DISK_BENCH_RUNS:-5}
jdupes_run() { jdupes -r -X size+:99999999 "$dir"; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
jdupes_run > "$data/jdupes.txt"
"$tool" dups "$dir" > "$data/ours.txt"
jd_times=(); our_times=()
for _ in $(seq "$runs"); do
  jd_times+=("$(seconds jdupes_run)")
  our_times+=("$(seconds "$tool" dups "$dir")")
done
jd_time=$(best "${jd_times[@]}")
our_time=$(best "${our_times[@]}")
echo "== duplicates (100 MB floor), warm, best of $runs: ours $(printf '%.3f' "$our_time")s," \
  "jdupes $(printf '%.3f' "$jd_time")s, ours/jdupes $(printf '%.2f' "$(echo "$our_time / $jd_time" | bc -l)")"
echo "   jdupes' sets:"
sed 's/^/     /' "$data/jdupes.txt"
echo "   ours (read $(awk '/^bytes_read/{print $2}' "$data/ours.txt") bytes); copies:"
grep '^copy ' "$data/ours.txt" | sed 's/^/     /'
# jdupes lists every member of a set, a blank line after each; ours lists the copies (all but the
# one kept), each with its path.
jd_copies=$(awk 'NF {n++} !NF && n {c += n - 1; n = 0} END {if (n) c += n - 1; print c + 0}' "$data/jdupes.txt")
our_copies=$(grep -c '^path ' "$data/ours.txt" || true)
missing=$(grep '^path ' "$data/ours.txt" | cut -c6- | while IFS= read -r path; do grep -qxF "$path" "$data/jdupes.txt" || echo "$path"; done)
if [ "$jd_copies" = "$our_copies" ] && [ -z "$missing" ]; then
  echo "   same sets: $our_copies copies"
else
  budget_fail "   MISMATCH: jdupes $jd_copies copies, ours $our_copies${missing:+; not among the sets of jdupes: $missing}"
fi
if [ "${DISK_BENCH_COLD:-1}" != 0 ] && drop_caches; then
  jd_cold=$(seconds jdupes_run)
  drop_caches
  our_cold=$(seconds "$tool" dups "$dir")
  echo "   cold: ours $(printf '%.3f' "$our_cold")s, jdupes $(printf '%.3f' "$jd_cold")s," \
    "ours/jdupes $(printf '%.2f' "$(echo "$our_cold / $jd_cold" | bc -l)")"
fi
budget_exit
