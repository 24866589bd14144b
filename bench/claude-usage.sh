#!/usr/bin/env bash
# The token-usage budget: a first scan of 1 GB of Claude Code logs takes at most 0.15x the CPU time
# of the `ccusage` command's daily report over the same logs and no more wall time, with equal
# totals. Generates the logs once (kept for later runs), reads them into the page cache, then runs
# both tools as child processes in pairs, one after the other (which goes first alternates), both
# pinned to the same two cores, and prints the medians and the median of the pairs' ratios: the
# two sides of a pair meet the same load. Our process's start is in its figure; the scan alone
# (what the application pays) is shown beside it. Each pair also runs the floor: a bare read() of
# the same logs in the scanner's reads on its threads that finds every line end and does nothing
# else; the scan is held to at most 1.5x of its CPU time, printed beside the ccusage ratio (alone
# where ccusage is not installed). The script fails when a budget is missed or the totals differ.
#
# usage: bench/claude-usage.sh [build folder, default build/release]
#   CCUSAGE                    the ccusage command (else the one on PATH; without one, only our
#                              scan runs); installed with npm outside the repository, e.g.
#                              npm install --prefix /tmp/ccusage ccusage@20
#   CLAUDE_USAGE_BENCH_SHAPE   the generator's shape: "project" (default), "other", an
#                              independent shape with its own seed, or "replies", many short
#                              replies; "all" runs each in turn and fails if any fails
#   CLAUDE_USAGE_BENCH_HOME    where the logs go (default $TMPDIR/quorvelle-claude-usage-bench-<shape>)
#   CLAUDE_USAGE_BENCH_MB      how many megabytes of logs (default 1024)
#   CLAUDE_USAGE_BENCH_RUNS    pairs of runs (default 7)
#   CLAUDE_USAGE_BENCH_CORES   the two cores both tools are pinned to (default 2-3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
tool=$build/bench/bench_claude_usage
[ -x "$tool" ] || { echo "build bench_claude_usage first (release preset)" >&2; exit 1; }
shape=${CLAUDE_USAGE_BENCH_SHAPE:-project}
if [ "$shape" = all ]; then
  failed=0
  for each in project other replies; do
    CLAUDE_USAGE_BENCH_SHAPE=$each "$0" "$@" || failed=1
  done
  exit $failed
fi
data=${CLAUDE_USAGE_BENCH_HOME:-${TMPDIR:-/tmp}/quorvelle-claude-usage-bench-$shape}
megabytes=${CLAUDE_USAGE_BENCH_MB:-1024}
runs=${CLAUDE_USAGE_BENCH_RUNS:-7}
cores=${CLAUDE_USAGE_BENCH_CORES:-2-3}

if [ ! -f "$data/.generated-$megabytes" ]; then
  rm -rf "$data"
  mkdir -p "$data"
  "$tool" generate "$data" "$megabytes" "$shape"
  touch "$data/.generated-$megabytes"
fi

peer=${CCUSAGE:-$(command -v ccusage || true)}
if [ -n "$peer" ]; then
  real=$(readlink -f "$peer")
  # npm's command is a Node wrapper that starts the native binary: time the binary itself.
  case $(uname -m) in x86_64) arch=x64 ;; aarch64) arch=arm64 ;; *) arch=$(uname -m) ;; esac
  native=$(dirname "$real")/../../@ccusage/ccusage-linux-$arch/bin/ccusage
  [ -x "$native" ] && peer=$(readlink -f "$native")
  echo "peer: $peer ($("$peer" --version 2>/dev/null | head -n1))"
fi

echo "logs: $data ($(du -sh "$data" | cut -f1)), $runs pairs on cores $cores, $(nproc) cores online, load $(cut -d' ' -f1 /proc/loadavg)"
find "$data" -name '*.jsonl' -exec cat {} + >/dev/null
taskset -c "$cores" "$tool" compare "$data" "$peer" "$runs"
