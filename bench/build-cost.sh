#!/usr/bin/env bash
# The build budget: a cold ./test from a fresh clone, pinned to two cores, with the compiler cache
# off. Prints the CPU time (user + system) and wall time of the build and of the test run, and the
# size of the build folder.
# usage: bench/build-cost.sh [commit, default HEAD] [cores, default 0,1]
#   CACHE=on keeps ccache on (with a cache folder of its own under the clone's parent), to measure
#   what a second clone in another folder gets from a first one.
#   KEEP=<folder> keeps the build's .ninja_log and the test run's output there, for the cost of each
#   step and of each test.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
cores=${2:-0,1}
work=$(mktemp -d /tmp/quorvelle-build-cost.XXXXXX)
trap 'rm -rf "$work"' EXIT

git clone -q --no-local "$repo" "$work/src"
git -C "$work/src" checkout -q "$commit"
cd "$work/src"
scripts/bootstrap

if [ "${CACHE:-off}" = on ]; then
  export CCACHE_DIR=${CCACHE_DIR:-$work/ccache}
else
  export CCACHE_DISABLE=1
fi

measure() { # label, command...
  local label=$1; shift
  local TIMEFORMAT='%R %U %S'
  { time taskset -c "$cores" "$@" >"$work/$label.log" 2>&1; } 2>"$work/$label.time" \
    || { echo "$label failed; the last lines of its output:" >&2; tail -40 "$work/$label.log" >&2; exit 1; }
  read -r wall user sys < "$work/$label.time"
  awk -v l="$label" -v w="$wall" -v u="$user" -v s="$sys" \
    'BEGIN { printf "%-6s wall %7.1f s   cpu %8.1f s (user %7.1f, system %6.1f)\n", l, w, u + s, u, s }'
}

measure build scripts/build dev
# As ./test runs them: two CTest slots more than cores.
measure tests ctest --preset dev -j "$(($(taskset -c "$cores" nproc) + 2))"
tail -3 "$work/tests.log"
echo "build folder: $(du -sh build/dev | cut -f1)"
if [ -n "${KEEP:-}" ]; then
  mkdir -p "$KEEP"
  cp build/dev/.ninja_log "$KEEP/ninja_log"
  cp "$work/tests.log" "$KEEP/tests.log"
fi
if [ "${CACHE:-off}" = on ]; then ccache -s | grep -Ei 'hits|misses' ; fi
