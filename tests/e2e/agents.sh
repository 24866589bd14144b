#!/usr/bin/env bash
# usage: agents.sh <path to Quorvelle> <path to notification_host> <path to e2e_screen_grab> <screenshot folder>
# Starts the application with a temporary home holding a Claude Code and a Codex session log, on a
# virtual display and a session bus of its own where a stand-in notification service records what
# it receives. Checks from the outside: nothing is posted for what the first refresh finds; a
# session that finishes is posted within a refresh or two, with its project as body; the same
# session finishing again, its turn closed by a stop_hook_summary line as current Claude Code
# versions write it, replaces its earlier notice; the agents popover opens and reads each
# session's project, tool and state and the counts (screenshot); the bar shows a tile per session,
# read as its project, tool and state, and a click on its summary tile opens the popover
# (screenshot); with no notification service left on the bus the application carries on. The
# sessions' states are read as a screen reader reads them, on the bar and in the popover.
set -euo pipefail
app=$1
host=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(notices "$work/notices")

claude=$HOME/.claude/projects/-home-me-shop/5b0e6c1e-8d9a-4f57-9a51-2f4c0c1d2e3f.jsonl
codex=$HOME/.codex/sessions/2026/12/12/rollout-2026-12-12T09-00-00-7a41c7d2-93b0-4a58-a0f4-1f1a5d0f0e11.jsonl
mkdir -p "$(dirname "$claude")" "$(dirname "$codex")"
# Current versions of Claude Code leave "stop_reason" null on every assistant line and close a turn
# with system lines after the Stop hook's progress line; older ones wrote "end_turn".
claude_working() {
  printf '%s\n' '{"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"make the tests pass"}}' \
    '{"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"tool_use","name":"Bash","input":{}}]}}' >>"$claude"
}
claude_finished_older() {
  printf '%s\n' '{"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":"end_turn","content":[{"type":"text","text":"All green."}]}}' >>"$claude"
}
claude_finished() {
  printf '%s\n' '{"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":[{"type":"tool_result","tool_use_id":"t1","content":"ok"}]}}' \
    '{"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"text","text":"All green."}]}}' \
    '{"type":"progress","cwd":"/home/me/shop","data":{"type":"hook_progress","hookEvent":"Stop"}}' \
    '{"type":"system","subtype":"stop_hook_summary","cwd":"/home/me/shop","hookCount":1}' >>"$claude"
}
printf '%s\n' '{"type":"session_meta","payload":{"id":"7a41c7d2","cwd":"/home/me/infra"}}' \
  '{"type":"event_msg","payload":{"type":"task_started"}}' >"$codex"
claude_working

# The virtual screen is no built-in display, so "Travel" is the active profile: the clipboard tile
# and the agents.
e2e_profile Travel a clipboard agents

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"

touch "$work/notices"
e2e_start_service "$work/host.log" ready "$host" "$work/notices" \
  || fail "the stand-in notification service did not start: $(cat "$work/host.log")"
host_pid=$service_pid

e2e_start_app "$app" || fail "no instance socket"
# The bar brought out until its session tiles read the given names (one a line), then left: the
# sessions as a refresh found them. bar_sessions_read <names>; sets e2e_texts.
bar_sessions() { e2e_read_texts "Quorvelle Bar" | awk -F'\t' '$1 == "push button" && / · (Claude Code|Codex) · / { print $2 }'; }
bar_sessions_read() {
  local read
  xdotool mousemove 960 1079
  e2e_until 60 e2e_output_is "$1" bar_sessions && read=yes
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  xdotool mousemove 960 400
  [ -n "${read:-}" ]
}
# Refreshes (every 3 s) begin once the start-up has made the bar: both sessions are known as
# working, and nothing was posted for them.
bar_sessions_read $'shop · Claude Code · Working\ninfra · Codex · Working' \
  || fail "the bar does not read both sessions working: $e2e_texts"
# A notice posted for what a refresh found would come with it: the next refresh, three seconds on,
# is given the time to show one.
sleep 3
[ -s "$work/notices" ] && fail "notices for what the first refresh found"

notices() { wc -l <"$work/notices"; }
await_notices() {
  e2e_until 60 e2e_output_at_least "$1" notices || fail "expected $1 notices: $(cat "$work/notices")"
}
claude_finished_older
printf '%s\n' '{"type":"event_msg","payload":{"type":"task_complete"}}' >>"$codex"
await_notices 2
# A notice too many would come with the same refresh as the two: half a second for it to arrive.
sleep 0.5
grep -qx $'0 [0-9]*\tQuorvelle\tClaude Code finished\tshop' "$work/notices" || fail "no notice of Claude Code finishing"
grep -qx $'0 [0-9]*\tQuorvelle\tCodex finished\tinfra' "$work/notices" || fail "no notice of Codex finishing"
[ "$(wc -l <"$work/notices")" = 2 ] || fail "more notices than finished sessions"
first_id=$(grep 'Claude Code finished' "$work/notices" | head -n1 | cut -f1 | cut -d' ' -f2)

# The same session works again and finishes again, now the way current versions end a turn: its
# new notice replaces the first.
claude_working
bar_sessions_read $'shop · Claude Code · Working\ninfra · Codex · Done' \
  || fail "the bar does not read Claude Code working again: $e2e_texts"
claude_finished
await_notices 3
[ "$(tail -n1 "$work/notices")" = "$first_id $first_id	Quorvelle	Claude Code finished	shop" ] \
  || fail "the turn closed by a stop_hook_summary line gave no finished notice replacing the first: $(tail -n1 "$work/notices")"

# A second start hands over the link; the running instance opens the agents popover.
timeout 60 "$app" "pellandrine://agents" >"$work/second.log" 2>&1 || fail "the second start failed"
agents_popover() {
  popover=$(xwininfo -root -tree | awk '/ 620x320\+/{print $1}' | head -n1)
  [ -n "$popover" ] && e2e_mapped "$popover"
}
popover=""
e2e_until 30 agents_popover || fail "no agents popover on screen"
# The popover reads each session's project, then its tool, project and state, its pill and age;
# and the counts.
popover_reads() {
  e2e_texts=$(e2e_read_texts)
  [ "$(cut -f2 <<<"$e2e_texts" | grep -A2 -xF shop | paste -sd'|')" = "shop|Claude Code · shop · Done|Done" ] \
    && [ "$(cut -f2 <<<"$e2e_texts" | grep -A2 -xF infra | paste -sd'|')" = "infra|Codex · infra · Done|Done" ] \
    && grep -qx $'label\t0 working' <<<"$e2e_texts" && grep -qx $'label\t2 done' <<<"$e2e_texts"
}
e2e_until 60 popover_reads || fail "the popover does not read both sessions done: $e2e_texts"
# After the popover's fade-in, for a person to look at.
sleep 1
read -r px py < <(xwininfo -id "$popover" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
mkdir -p "$shots"
"$grab" "$shots/agents-popover-e2e.png" "$px" "$py" 620 320 || fail "screenshot of the agents popover"

# The same link closes it again.
timeout 60 "$app" "pellandrine://agents" >>"$work/second.log" 2>&1 || fail "the third start failed"
e2e_await_mapped "$popover" 0 30 || fail "the agents popover did not close"

# The bar at the bottom edge: the clipboard tile (140), a tile for each of the two finished sessions
# and the summary (64 each), 8 apart with 8 of padding: a bar of 372 x 72, centred, in a panel with
# margins of 48 across and 96 + 16 up and down. Its session tiles read their state.
e2e_reveal_bar 468x184 || fail "bar panel ${bw:-none}x${bh:-none}, expected 468x184 (two agent tiles and the summary)"
e2e_until 60 e2e_output_is $'shop · Claude Code · Done\ninfra · Codex · Done' bar_sessions \
  || fail "the bar's tiles do not read both sessions done: $(e2e_read_texts "Quorvelle Bar")"
"$grab" "$shots/bar-agents-e2e.png" $((bx + 48)) $((by + 96)) 372 72 || fail "screenshot of the bar"
# A click on the summary tile, the bar's last, opens the popover; the bar stays while it is open.
xdotool mousemove $((bx + 48 + 372 - 8 - 32)) $((by + 96 + 36)) click 1
popover=""
e2e_until 30 agents_popover || fail "the summary tile did not open the popover"
e2e_wait_text "AI Agents" 60 || fail "the popover the summary opened does not read as the agents: $e2e_texts"
e2e_mapped "$bar" || fail "the bar hid under its popover"
xdotool key Escape
e2e_await_mapped "$popover" 0 30 || fail "Escape did not close the popover"
xdotool mousemove 960 400

# No notification service any more: the next finish is dropped and nothing else changes.
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true
claude_working
bar_sessions_read $'shop · Claude Code · Working\ninfra · Codex · Done' \
  || fail "the bar does not read Claude Code working without a notification service: $e2e_texts"
claude_finished
bar_sessions_read $'shop · Claude Code · Done\ninfra · Codex · Done' \
  || fail "the bar does not read Claude Code done without a notification service: $e2e_texts"
kill -0 "$app_pid" 2>/dev/null || fail "the application ended without a notification service"
[ "$(wc -l <"$work/notices")" = 3 ] || fail "a notice was recorded with no service"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
grep -q "runtime error\|ERROR: AddressSanitizer" "$work/app.log" && fail "sanitizer report"
echo "PASS (screenshots: $shots/agents-popover-e2e.png, $shots/bar-agents-e2e.png)"
