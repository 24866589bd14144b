#!/usr/bin/env bash
# The text-tool budget: on a 10 MB text, JSON pretty and compact, Base64 both ways, SHA-256, MD5
# and the counts each take at most twice the time of the command-line tool that does the same job
# (jq ., jq -c ., base64 -w0, base64 -d, sha256sum, md5sum, wc -l -w -m). Both sides run as
# processes that read the file and write their result to /dev/null; medians of CPU and wall time
# are shown, the verdict is on CPU time (a busy machine stretches wall time unevenly). wc counts bytes-as-characters and words by spaces, ours counts graphemes and ICU words:
# both figures are printed, they differ by definition.
#
# usage: bench/text-tools.sh [build folder, default build/release]
#   needs jq (Debian package jq; the only thing this script needs beyond the build and coreutils)
#   TEXT_TOOLS_BENCH_DIR   where the texts go (default $TMPDIR/quorvelle-text-tools-bench)
#   TEXT_TOOLS_BENCH_MB    megabytes of each text (default 10)
#   TEXT_TOOLS_BENCH_RUNS  runs of each side (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
tool=$build/bench/bench_text_tools
[ -x "$tool" ] || { echo "build bench_text_tools first (release preset)" >&2; exit 1; }
command -v jq >/dev/null || { echo "jq is missing: apt-get install jq" >&2; exit 1; }
data=${TEXT_TOOLS_BENCH_DIR:-${TMPDIR:-/tmp}/quorvelle-text-tools-bench}
megabytes=${TEXT_TOOLS_BENCH_MB:-10}
runs=${TEXT_TOOLS_BENCH_RUNS:-5}
export LC_ALL=C.UTF-8

if [ ! -f "$data/.generated-$megabytes" ]; then
  rm -rf "$data"
  "$tool" generate "$data" "$megabytes"
  touch "$data/.generated-$megabytes"
fi
cat "$data"/* >/dev/null

echo "texts: $data ($(du -sh "$data/text.txt" | cut -f1) text, $(du -sh "$data/data.json" | cut -f1) JSON), $runs runs, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
echo "jq $(jq --version), $(base64 --version | head -n1)"
failed=0
"$tool" compare "$data" "$runs" || failed=1

# The same results, where they are comparable.
[ "$("$tool" sha256 "$data/text.txt" 2>/dev/null)" = "$(sha256sum "$data/text.txt" | cut -d' ' -f1)" ] \
  || { echo "SHA-256 differs from sha256sum"; failed=1; }
[ "$("$tool" md5 "$data/text.txt" 2>/dev/null)" = "$(md5sum "$data/text.txt" | cut -d' ' -f1)" ] \
  || { echo "MD5 differs from md5sum"; failed=1; }
cmp -s <("$tool" base64-encode "$data/text.txt" 2>/dev/null | tr -d '\n') <(base64 -w0 "$data/text.txt") \
  || { echo "Base64 differs from base64"; failed=1; }
cmp -s <("$tool" json-compact "$data/data.json" 2>/dev/null | jq -c .) <(jq -c . "$data/data.json") \
  || { echo "compact JSON differs from jq's"; failed=1; }
echo "counts, ours: $("$tool" counts "$data/text.txt" 2>/dev/null)"
echo "counts, wc:   $(wc -l -w -m "$data/text.txt" | awk '{ printf "%s lines %s words %s characters", $1, $2, $3 }')"
exit $failed
