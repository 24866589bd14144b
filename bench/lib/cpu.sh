# The shared steps of the CPU benchmarks that run the application: the end-to-end set-up
# (tests/e2e/lib.sh, sourced here), starting the application as $app_pid, bringing its bar out and
# back, and measuring its CPU time and its wake-ups, read from /proc.
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/lib.sh"

# A temporary home and a virtual display of the benchmark's own.
bench_begin() {
  e2e_begin
  e2e_display
}

# Starts the application with the pointer away from the bar's edge, or ends the benchmark. With
# BENCH_CPUS set (a taskset list, "6,7"), the application runs on those cores only, away from the
# display server and the rest of a shared machine; its rasteriser's threads follow it there.
bench_start_app() {
  xdotool mousemove 960 500
  local pin=()
  [ -n "${BENCH_CPUS:-}" ] && pin=(taskset -c "$BENCH_CPUS")
  e2e_start_app "${pin[@]}" "$@" || { echo "the application did not start" >&2; exit 1; }
}

# Brings the bar out at the bottom edge and leaves the pointer resting on it, once it stands still;
# sets bar, bx, by, bw and bh. Ends the benchmark when the bar never showed.
bench_show_bar() {
  e2e_reveal_bar || { echo "the bar did not show" >&2; exit 1; }
}

# Takes the pointer away from the bar and waits until it has hidden.
bench_hide_bar() {
  xdotool mousemove 960 500
  e2e_await_mapped "$bar" 0 30 || { echo "the bar did not hide" >&2; exit 1; }
}

ticks=$(getconf CLK_TCK)
# The CPU time (user + system), in clock ticks, of the process or thread whose stat file is named.
stat_cpu() { awk '{print $14 + $15}' "$1"; }
# The process's CPU time.
cpu() { stat_cpu "/proc/$app_pid/stat"; }
# How often the process's main (GUI) thread has been switched out, willingly or not: its wake-ups.
wakeups() { awk '/^voluntary_ctxt_switches/{v=$2} /^nonvoluntary_ctxt_switches/{n=$2} END{print v + n}' "/proc/$app_pid/status"; }
# The wake-ups of each of the process's threads (the render thread, the rasteriser's, the
# workers'), one "<thread id> <count>" a line: read at both ends of a window, for wakeups_between.
thread_wakeups() {
  local t
  for t in /proc/"$app_pid"/task/*; do
    awk -v tid="${t##*/}" '/^voluntary_ctxt_switches/{v = $2} /^nonvoluntary_ctxt_switches/{n = $2}
      END {if (NR) print tid, v + n}' "$t/status" 2>/dev/null || true
  done
}
# wakeups_between <thread_wakeups before> <thread_wakeups after>: the wake-ups all threads had
# within the window. A thread seen at both reads counts what it gained; one that began within the
# window counts all it has (a count lower than at the start is a new thread that took an ended
# one's id). A thread that ended within the window is left out: what it did is gone with it.
wakeups_between() {
  awk 'FNR == NR {start[$1] = $2; next}
       {total += ($1 in start && $2 >= start[$1]) ? $2 - start[$1] : $2}
       END {print total + 0}' <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}

# bench_measure <what> <seconds> [command ...]: runs the command (a sleep of <seconds> without one)
# and prints "<what> for <seconds> s: <CPU> s of CPU (<share> % of one core), <n> context switches
# a second".
bench_measure() {
  local what=$1 span=$2 before after switches_before switches_after
  shift 2
  before=$(cpu); switches_before=$(wakeups)
  if [ $# -gt 0 ]; then "$@"; else sleep "$span"; fi
  after=$(cpu); switches_after=$(wakeups)
  awk -v what="$what" -v used="$((after - before))" -v ticks="$ticks" -v s="$span" \
      -v sw="$((switches_after - switches_before))" 'BEGIN {
    printf "%s for %d s: %.2f s of CPU (%.2f %% of one core), %.1f context switches a second\n",
      what, s, used / ticks, 100 * used / ticks / s, sw / s }'
}
