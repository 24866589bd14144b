#!/usr/bin/env bash
# The build budget: a cold ./test from a fresh clone, pinned to two cores, with the compiler cache
# off. Prints the CPU time (user + system) and wall time of the build and of the test run, and the
# size of the build folder. Budget: build and tests together within 25 minutes of wall time; the
# script fails when it is missed or a test fails.
# usage: bench/build-cost.sh [commit, default HEAD] [cores, default 0,1]
#   CACHE=on keeps ccache on (with a cache folder of its own under the clone's parent), to measure
#   what a second clone in another folder gets from a first one.
#   KEEP=<folder> keeps the build's output and .ninja_log and the test run's output there, whether
#   the run passed or failed, for a failure's output and the cost of each step and of each test.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/lib/budget.sh"
commit=${1:-HEAD}
cores=${2:-0,1}
# Taken as given from where the script was started, before it moves into its clone.
[ -z "${KEEP:-}" ] || KEEP=$(realpath -m "$KEEP")
work=$(mktemp -d /tmp/quorvelle-build-cost.XXXXXX)
# The logs are kept whether the run passed or failed: a failure's output is what one looks for.
keep() {
  [ -n "${KEEP:-}" ] || return 0
  mkdir -p "$KEEP"
  [ ! -f "$work/build.log" ] || cp "$work/build.log" "$KEEP/build.log"
  [ ! -f "$work/tests.log" ] || cp "$work/tests.log" "$KEEP/tests.log"
  [ ! -f "$work/src/build/dev/.ninja_log" ] || cp "$work/src/build/dev/.ninja_log" "$KEEP/ninja_log"
  echo "logs kept in $KEEP" >&2
}
trap 'keep; rm -rf "$work"' EXIT

git clone -q --no-local "$repo" "$work/src"
git -C "$work/src" checkout -q "$commit"
cd "$work/src"
scripts/bootstrap

if [ "${CACHE:-off}" = on ]; then
  export CCACHE_DIR=${CCACHE_DIR:-$work/ccache}
else
  export CCACHE_DISABLE=1
fi

# Runs and times a step, its output in $work/<label>.log, and prints its figures, failed or not;
# returns the step's status: measure <label> <command...>.
measure() {
  local label=$1 status=0; shift
  local TIMEFORMAT='%R %U %S'
  { time taskset -c "$cores" "$@" >"$work/$label.log" 2>&1 || status=$?; } 2>"$work/$label.time"
  read -r wall user sys < "$work/$label.time"
  awk -v l="$label" -v w="$wall" -v u="$user" -v s="$sys" \
    'BEGIN { printf "%-6s wall %7.1f s   cpu %8.1f s (user %7.1f, system %6.1f)\n", l, w, u + s, u, s }'
  if [ "$status" != 0 ]; then
    echo "$label failed (status $status); the last lines of its output:" >&2
    tail -40 "$work/$label.log" >&2
  fi
  return "$status"
}

measure build scripts/build dev || exit 1
# As ./test runs them: two CTest slots more than cores.
tests=0
measure tests ctest --preset dev -j "$(($(taskset -c "$cores" nproc) + 2))" || tests=$?
tail -3 "$work/tests.log"
echo "build folder: $(du -sh build/dev | cut -f1)"
if [ "${CACHE:-off}" = on ]; then ccache -s | grep -Ei 'hits|misses' ; fi
budget_at_most "a cold ./test, build and tests" \
  "$(cat "$work/build.time" "$work/tests.time" | awk '{s += $1} END {printf "%.0f", s}')" 1500 " s of wall time"
[ "$tests" = 0 ] || budget_fail "the tests failed (status $tests)"
budget_exit
