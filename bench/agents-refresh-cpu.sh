#!/usr/bin/env bash
# The agents refresh in the running application: a temporary home with 1,000 session logs (500
# Claude Code, 500 Codex), none of them changing, and the application left to refresh every 3 s.
# Reads the CPU time (user + system) of the refresh thread (the one pooled thread) and of the whole
# process over a window, and reports them per refresh.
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

pooled() {
  local task sum=0
  for task in /proc/"$app_pid"/task/*; do
    grep -q "Thread (pooled)" "$task/comm" 2>/dev/null || continue
    sum=$((sum + $(awk '{print $14 + $15}' "$task/stat")))
  done
  echo "$sum"
}
pool_before=$(pooled); before=$(cpu)
sleep "$seconds"
pool_after=$(pooled); after=$(cpu)
awk -v pool="$((pool_after - pool_before))" -v all="$((after - before))" -v ticks="$ticks" -v s="$seconds" 'BEGIN {
  n = s / 3
  printf "%d refreshes over 1,000 unchanged logs: refresh thread %.2f s of CPU (%.1f ms per refresh), whole process %.2f s (%.1f ms per 3 s)\n",
    n, pool / ticks, 1000 * pool / ticks / n, all / ticks, 1000 * all / ticks / n }'
