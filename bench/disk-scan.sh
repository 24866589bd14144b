#!/usr/bin/env bash
# The disk-scan budget: files per second at least those of `du` on the same tree, with the same
# totals, warm and cold; and the duplicate search beside jdupes with the same 100 MB floor.
# Generates each tree under a temporary folder, runs the tools one after another, prints their
# figures, and deletes the trees at the end.
#
# usage: bench/disk-scan.sh [build folder, default build/release]
#   DISK_BENCH_DIR    where the trees go (default $TMPDIR/quorvelle-disk-bench)
#   DISK_BENCH_TREES  which trees (default "million source skewed")
# Cold runs drop the page cache (root only); without the right to, they are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
tool=$build/bench/bench_disk_scan
[ -x "$tool" ] || { echo "build bench_disk_scan first (release preset)" >&2; exit 1; }
data=${DISK_BENCH_DIR:-${TMPDIR:-/tmp}/quorvelle-disk-bench}
trees=${DISK_BENCH_TREES:-million source skewed}
trap 'rm -rf "$data"' EXIT
mkdir -p "$data"

drop_caches() { sync; echo 3 > /proc/sys/vm/drop_caches 2>/dev/null; }
seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

for tree in $trees; do
  dir=$data/$tree
  "$tool" generate "$dir" "$tree"
  files=$(find "$dir" -xdev -type f | wc -l)
  du_total=$(du -s -x -B1 "$dir" | cut -f1)
  # du counts each folder's own blocks too; the scanner counts files only.
  folder_bytes=$(find "$dir" -xdev -type d -printf '%b\n' | awk '{s+=$1} END {print s*512}')
  echo "== $tree: find counts $files files; du less its folders: $((du_total - folder_bytes)) bytes"
  for cache in warm cold; do
    if [ $cache = cold ]; then drop_caches || { echo "   (cold runs need root)"; continue; }; else du -s -x "$dir" >/dev/null; fi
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
    [ "$ours_files" = "$files" ] || echo "   MISMATCH: file count"
    [ "$ours_bytes" = "$((du_total - folder_bytes))" ] || echo "   MISMATCH: bytes"
  done
  rm -rf "$dir"
done

# Duplicates: jdupes with the same floor, both cold.
dir=$data/dups
"$tool" generate "$dir" dups
drop_caches || true
jd_start=$(date +%s.%N)
jd=$(sh -c "jdupes -r -X size+:99999999 '$dir' > '$data/jdupes.txt'; cat /proc/\$\$/io")
jd_time=$(echo "$(date +%s.%N) - $jd_start" | bc)
drop_caches || true
ours=$("$tool" dups "$dir")
echo "== duplicates (100 MB floor)"
echo "   jdupes: $(printf '%.3f' "$jd_time")s, read $(echo "$jd" | awk '/^rchar/{print $2}') bytes; sets:"
sed 's/^/     /' "$data/jdupes.txt"
echo "   scanner: $(echo "$ours" | awk '/^wall_seconds/{print $2}')s, read $(echo "$ours" | awk '/^bytes_read/{print $2}') bytes; copies:"
echo "$ours" | grep '^copy ' | sed 's/^/     /'
