#!/usr/bin/env bash
# The text-tool budget: on a 10 MB text, JSON pretty and compact, Base64 both ways, SHA-256, MD5,
# the counts and upper case each take at most twice the CPU time of the command-line tool that
# does the same job (jq ., jq -c ., base64 -w0, base64 -d, sha256sum, md5sum, wc -l -w -m,
# sed 's/.*/\U&/'). Both sides run as whole processes, timed in pairs pinned to the same two cores,
# each pair one after the other on the same bytes (which goes first alternates), so both sides of a
# pair meet the same load. Each of our processes reads the file, decodes it into the clip's text,
# runs the tool once and writes the result, and reports the tool's CPU time from the clip's text to
# the result: its first call, in a fresh process, nothing warmed. The verdict is on that against
# the peer's whole process (CPU time, user and system), the median of the pairs' ratios; our whole
# process, with the reading and decoding the tile never does, and both wall times are shown too.
#
# Two sets of texts: the generator's (prose with accents, CJK and emoji, an API-like JSON, Base64
# on one line), and one made of files the system already has (licences, package copyrights and C
# headers; a JSON of their lines made by jq; Base64 in 76-column lines as base64 writes it), so
# the tools are not only measured on the data they were tuned on.
# wc counts code points and words by spaces, ours counts graphemes and ICU words: both figures are
# printed, they differ by definition.
#
# usage: bench/text-tools.sh [build folder, default build/release]
#   needs jq (Debian package jq) beyond the build and coreutils/sed
#   TEXT_TOOLS_BENCH_DIR    where the texts go (default $TMPDIR/quorvelle-text-tools-bench)
#   TEXT_TOOLS_BENCH_MB     megabytes of each text (default 10)
#   TEXT_TOOLS_BENCH_RUNS   pairs of runs of each tool (default 7)
#   TEXT_TOOLS_BENCH_CORES  the two cores both sides are pinned to (default 2-3)
#   TEXT_TOOLS_BENCH_SETS   which sets: "generated system" (default), or one of them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
tool=$build/bench/bench_text_tools
[ -x "$tool" ] || { echo "build bench_text_tools first (release preset)" >&2; exit 1; }
command -v jq >/dev/null || { echo "jq is missing: apt-get install jq" >&2; exit 1; }
data=${TEXT_TOOLS_BENCH_DIR:-${TMPDIR:-/tmp}/quorvelle-text-tools-bench}
megabytes=${TEXT_TOOLS_BENCH_MB:-10}
runs=${TEXT_TOOLS_BENCH_RUNS:-7}
cores=${TEXT_TOOLS_BENCH_CORES:-2-3}
sets=${TEXT_TOOLS_BENCH_SETS:-generated system}
export LC_ALL=C.UTF-8
bytes=$((megabytes * 1000 * 1000))

# The system's own texts, in a fixed order, as valid UTF-8 cut at a line end.
# (head ends the readers before it early: that is no failure here)
system_text() (
  set +o pipefail
  {
    find /usr/share/common-licenses -type f | sort
    find /usr/share/doc -name copyright -type f | sort
    find /usr/include -name '*.h' -type f | sort
  } | xargs -d '\n' cat | iconv -c -f UTF-8 -t UTF-8 | head -c "$bytes" | sed '$d'
)

make_set() {
  local set=$1 folder=$data/$1
  [ -f "$folder/.generated-$megabytes" ] && return 0
  rm -rf "$folder"
  mkdir -p "$folder"
  case $set in
    generated) "$tool" generate "$folder" "$megabytes" ;;
    system)
      system_text >"$folder/text.txt"
      # A record per line of the text, as jq lays out a saved answer: indented, one value a line.
      (set +o pipefail
      jq -Rnc 'inputs | {line: input_line_number, text: ., length: length,
        words: [splits(" +") | select(length > 0)], blank: (length == 0), ratio: (length / 80)}' \
        <"$folder/text.txt" | head -c $((bytes * 2 / 3)) | sed '$d' | jq -s . >"$folder/data.json")
      jq -e 'length > 0' "$folder/data.json" >/dev/null
      base64 "$folder/text.txt" >"$folder/text.b64"
      ;;
    *) echo "no such set: $set" >&2; return 1 ;;
  esac
  touch "$folder/.generated-$megabytes"
}

echo "$runs pairs of runs on cores $cores, $(nproc) cores online, load $(cut -d' ' -f1 /proc/loadavg)"
echo "jq $(jq --version), $(base64 --version | head -n1), $(sed --version | head -n1)"
failed=0
for set in $sets; do
  make_set "$set"
  folder=$data/$set
  cat "$folder"/* >/dev/null
  echo
  echo "== $set: $(du -h --apparent-size "$folder/text.txt" | cut -f1) text, $(du -h --apparent-size "$folder/data.json" | cut -f1) JSON, $(du -h --apparent-size "$folder/text.b64" | cut -f1) Base64"
  taskset -c "$cores" "$tool" compare "$folder" "$runs" || failed=1

  # The same results, where they are comparable.
  [ "$("$tool" sha256 "$folder/text.txt" 2>/dev/null)" = "$(sha256sum "$folder/text.txt" | cut -d' ' -f1)" ] \
    || { echo "SHA-256 differs from sha256sum"; failed=1; }
  [ "$("$tool" md5 "$folder/text.txt" 2>/dev/null)" = "$(md5sum "$folder/text.txt" | cut -d' ' -f1)" ] \
    || { echo "MD5 differs from md5sum"; failed=1; }
  cmp -s <("$tool" base64-encode "$folder/text.txt" 2>/dev/null) <(base64 -w0 "$folder/text.txt"; echo) \
    || { echo "Base64 differs from base64"; failed=1; }
  cmp -s <("$tool" base64-decode "$folder/text.b64" 2>/dev/null) <(base64 -d "$folder/text.b64"; echo) \
    || { echo "Base64 decoding differs from base64 -d"; failed=1; }
  cmp -s <("$tool" json-compact "$folder/data.json" 2>/dev/null | jq -c .) <(jq -c . "$folder/data.json") \
    || { echo "compact JSON differs from jq's"; failed=1; }
  cmp -s <("$tool" json-pretty "$folder/data.json" 2>/dev/null | jq -c .) <(jq -c . "$folder/data.json") \
    || { echo "pretty JSON differs from jq's"; failed=1; }
  echo "counts, ours: $("$tool" counts "$folder/text.txt" 2>/dev/null)"
  echo "counts, wc:   $(wc -l -w -m "$folder/text.txt" | awk '{ printf "%s lines %s words %s characters", $1, $2, $3 }')"
done
exit $failed
