#!/usr/bin/env bash
# usage: aiusage.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The Claude usage and Codex limits tiles on the real application, with a temporary home holding a
# Claude Code log with a reply a minute old and a Codex log at 90 % of its 5-hour window: the Claude
# tile shows the block's tokens (its meter in the Claude colour, never red), the Codex tile its
# percentage with a red meter. Then the Claude Code settings run the status-line hook and the hook's
# status file says 95 %: at the next minute's refresh the Claude tile shows the percentage, its
# meter red. The application warns of nothing and ends cleanly.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

stamp() { date -u -d "$1" +%Y-%m-%dT%H:%M:%S.000Z; }
claude=$HOME/.claude/projects/-home-me-shop/5b0e6c1e.jsonl
codex=$HOME/.codex/sessions/2026/12/13/rollout-7a41c7d2.jsonl
mkdir -p "$(dirname "$claude")" "$(dirname "$codex")"
printf '%s\n' '{"type":"assistant","cwd":"/home/me/shop","message":{"id":"msg_1","usage":{"input_tokens":45210,"output_tokens":1000}},"requestId":"req_1","timestamp":"'"$(stamp '-1 minute')"'"}' >"$claude"
resets=$(($(date +%s) + 7200))
printf '%s\n' '{"timestamp":"'"$(stamp '-1 minute')"'","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":90.4,"window_minutes":300,"resets_at":'"$resets"'},"secondary":{"used_percent":20,"window_minutes":10080,"resets_at":'"$((resets + 86400))"'}}}}' >"$codex"

e2e_profile --no-trigger AI c claudeUsage codexLimits

e2e_display
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

# The bar comes out at the bottom edge; the pointer stays on the edge, below the tiles.
xdotool mousemove 960 1079
e2e_bar_window shown || fail "the bar did not show at the bottom edge"
sleep 1
read -r bx by < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
# The tiles: 8 inside a panel with margins of 48 across and 96 above; Claude 150 wide, then 8, then
# Codex 132 wide, both 56 high.
cx=$((bx + 48 + 8)); ty=$((by + 96 + 8)); ox=$((cx + 158))
red() { "$grab" --count-like "$1" "$ty" "$2" 56 255 69 58 40; }
mkdir -p "$shots"

# The first refresh (at start): the Codex percentage, red above 85; the Claude block, not red.
codex_red=0
for _ in $(seq 80); do
  codex_red=$(red "$ox" 132)
  [ "$codex_red" -ge 15 ] && break
  sleep 0.25
done
[ "$codex_red" -ge 15 ] || fail "no red Codex meter at 90 % ($codex_red pixels)"
[ "$(red "$cx" 150)" -eq 0 ] || fail "the Claude tile is red while it shows tokens"
"$grab" "$shots/aiusage-e2e-tokens.png" "$cx" "$ty" 290 56 || fail "screenshot of the tiles"

# The settings run the hook (its path quoted, as the application writes it) and the hook's status
# file holds the plan limits.
script=$XDG_DATA_HOME/Pellandrine/claude-statusline.sh
mkdir -p "$HOME/.claude"
printf '{"statusLine": {"command": "'"'%s'"'", "type": "command"}}\n' "$script" >"$HOME/.claude/settings.json"
printf '%s\n' '{"rate_limits":{"five_hour":{"used_percentage":95,"resets_at":'"$resets"'},"seven_day":{"used_percentage":30,"resets_at":'"$((resets + 86400))"'}}}' \
  >"$XDG_DATA_HOME/Pellandrine/claude-status.json"

# The next refresh comes within a minute.
claude_red=0
for _ in $(seq 300); do
  claude_red=$(red "$cx" 150)
  [ "$claude_red" -ge 15 ] && break
  sleep 0.25
done
[ "$claude_red" -ge 15 ] || fail "no red Claude meter at 95 % after the next refresh ($claude_red pixels)"
"$grab" "$shots/aiusage-e2e-percentages.png" "$cx" "$ty" 290 56 || fail "screenshot of the tiles"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/aiusage-e2e-tokens.png, $shots/aiusage-e2e-percentages.png)"
