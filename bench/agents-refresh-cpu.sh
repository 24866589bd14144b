#!/usr/bin/env bash
# The agents refresh in the running application: a temporary home with 1,000 session logs (500
# Claude Code, 500 Codex), none of them changing, and the application left to refresh every 3 s.
# Reads the CPU time (from schedstat, in nanoseconds) of the refresh thread (the pooled threads) and
# of the whole process over a window, and reports them per refresh with what was measured. Budget:
# a refresh of unchanged logs costs under 2 ms of CPU (the script fails when it is missed).
# usage: bench/agents-refresh-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

source "$(dirname "$0")/lib/cpu.sh"
source "$(dirname "$0")/lib/budget.sh"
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
# a window of 20 refreshes read there came out as one or two ticks. Each thread is read every
# second and counted by what it gained between its first and last reading: a sum over the threads
# alive at each end would lose the time of a thread that ended within the window, and the pool ends
# the threads of the first parse once they have been idle 30 s, well within it (that sum came out
# negative). A thread idle long enough to end was read after its last work.
threads_ns() {
  local task
  for task in /proc/"$app_pid"/task/*; do
    # "<thread id> <pooled: 1 or 0> <nanoseconds>"
    awk -v tid="${task##*/}" -v pooled="$(grep -c "Thread (pooled)" "$task/comm" 2>/dev/null)" \
      '{print tid, pooled, $1}' "$task/schedstat" 2>/dev/null || true
  done
}
logs_state() { find "$HOME/.claude" "$HOME/.codex" -name '*.jsonl' -printf '%p %T@ %s\n' | sort | md5sum; }
claude_logs=$(find "$HOME/.claude" -name '*.jsonl' | wc -l)
codex_logs=$(find "$HOME/.codex" -name '*.jsonl' | wc -l)
state_before=$(logs_state)
readings=$work/thread-readings
threads_ns | sed 's/^/0 /' >"$readings"
for second in $(seq "$seconds"); do
  sleep 1
  threads_ns | sed "s/^/$second /" >>"$readings"
done
if [ "$(logs_state)" != "$state_before" ]; then
  echo "a log changed within the window: the figure would not be that of unchanged logs" >&2
  exit 1
fi
# Per thread: its last reading less its first; a thread first seen after the window began was
# made within it and counts all it has.
read -r pool all ended < <(awk '
  { if (!($2 in first)) { first[$2] = ($1 == 0) ? $4 : 0 }
    last[$2] = $4; pooled[$2] = $3; seen[$2] = $1; if ($1 > end) end = $1 }
  END { for (t in last) { d = last[t] - first[t]; all += d; if (pooled[t]) pool += d; if (seen[t] < end) gone++ }
        print pool + 0, all + 0, gone + 0 }' "$readings")
awk -v pool="$pool" -v all="$all" -v ended="$ended" -v s="$seconds" \
    -v claude="$claude_logs" -v codex="$codex_logs" 'BEGIN {
  n = int(s / 3)
  printf "%d refreshes (one each 3 s over %d s) of %d Claude Code and %d Codex logs, none changed: refresh threads %.1f ms of CPU (%.3f ms per refresh), whole process %.1f ms (%.3f ms per 3 s); %d threads ended within the window, counted up to their last second\n",
    n, s, claude, codex, pool / 1e6, pool / 1e6 / n, all / 1e6, all / 1e6 / n, ended }'
budget_at_most "a refresh of unchanged logs" "$(awk -v pool="$pool" -v s="$seconds" 'BEGIN { printf "%.3f", pool / 1e6 / int(s / 3) }')" 2 " ms of CPU"
budget_exit
