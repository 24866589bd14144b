#!/usr/bin/env bash
# The agents refresh in the running application: a temporary home with 1,000 session logs (500
# Claude Code, 500 Codex), none of them changing, and the application left to refresh every 3 s.
# Reads the CPU time (from schedstat, in nanoseconds) of the refresh thread (the pooled threads) and
# of the whole process over a window, and reports them per refresh with what was measured.
# usage: bench/agents-refresh-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
bench_begin

stamp=$(date -d '-1 hour' +%Y%m%d%H%M.%S)
for i in $(seq 500); do
  dir=$HOME/.claude/projects/-home-me-project-$((i % 25))
  mkdir -p "$dir"
  {
    for t in $(seq 12); do
      echo '{"type":"user","cwd":"/home/me/project","message":{"role":"user","content":"please look at file '"$t"'"}}'
      echo '{"type":"assistant","cwd":"/home/me/project","message":{"stop_reason":"tool_use","content":[{"type":"tool_use","name":"Read","input":{}}]}}'
    done
    echo '{"type":"assistant","cwd":"/home/me/project","message":{"stop_reason":"end_turn","content":[{"type":"text","text":"Done."}]}}'
  } >"$dir/$i-claude.jsonl"
  dir=$HOME/.codex/sessions/2026/03/$((1 + i % 28))
  mkdir -p "$dir"
  {
    echo '{"type":"session_meta","payload":{"id":"x","cwd":"/home/me/project"}}'
    for t in $(seq 12); do echo '{"type":"event_msg","payload":{"type":"task_started"}}'; done
    echo '{"type":"event_msg","payload":{"type":"task_complete"}}'
  } >"$dir/rollout-$i.jsonl"
done
find "$HOME/.claude" "$HOME/.codex" -name '*.jsonl' -exec touch -t "$stamp" {} +

bench_start_app "$app"
# The first refreshes parse every log; the window measures the ones after.
sleep 8

# The CPU time, in nanoseconds, of the pooled threads (where the refresh runs) and of the whole
# process, from schedstat: the stat files count 10 ms ticks, coarser than a whole refresh, so
# a window of 20 refreshes read there came out as one or two ticks.
run_ns() { awk '{print $1}' "$1"; }
pooled() {
  local task sum=0
  for task in /proc/"$app_pid"/task/*; do
    grep -q "Thread (pooled)" "$task/comm" 2>/dev/null || continue
    sum=$((sum + $(run_ns "$task/schedstat")))
  done
  echo "$sum"
}
process_ns() {
  local task sum=0
  for task in /proc/"$app_pid"/task/*; do
    sum=$((sum + $(run_ns "$task/schedstat" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}
logs_state() { find "$HOME/.claude" "$HOME/.codex" -name '*.jsonl' -printf '%p %T@ %s\n' | sort | md5sum; }
claude_logs=$(find "$HOME/.claude" -name '*.jsonl' | wc -l)
codex_logs=$(find "$HOME/.codex" -name '*.jsonl' | wc -l)
state_before=$(logs_state)
pool_before=$(pooled); before=$(process_ns)
sleep "$seconds"
pool_after=$(pooled); after=$(process_ns)
if [ "$(logs_state)" != "$state_before" ]; then
  echo "a log changed within the window: the figure would not be that of unchanged logs" >&2
  exit 1
fi
# A thread that ended within the window takes its time with it; the pool keeps its threads for
# 30 s and the refresh comes every 3 s, so none should.
awk -v pool="$((pool_after - pool_before))" -v all="$((after - before))" -v s="$seconds" \
    -v claude="$claude_logs" -v codex="$codex_logs" 'BEGIN {
  n = int(s / 3)
  printf "%d refreshes (one each 3 s over %d s) of %d Claude Code and %d Codex logs, none changed: refresh threads %.1f ms of CPU (%.3f ms per refresh), whole process %.1f ms (%.3f ms per 3 s)\n",
    n, s, claude, codex, pool / 1e6, pool / 1e6 / n, all / 1e6, all / 1e6 / n }'
