#!/usr/bin/env bash
# usage: aiusage.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The Claude usage and Codex limits tiles on the real application, with a temporary home holding a
# Claude Code log with a reply a minute old and a Codex log at 90 % of its 5-hour window: the Claude
# tile reads the block's tokens and when the block resets (its meter in the Claude colour, never
# red), the Codex tile its percentages of the 5 hours and of the week, with a red meter. Then the
# Claude Code settings run the status-line hook and the hook's status file says 95 %: at the next
# minute's refresh the Claude tile reads the percentages and the reset the hook gave, its meter red.
# The figures are read as a screen reader reads them; the meters' colours on the screen. The
# application warns of nothing and ends cleanly.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

stamp() { date -u -d "$1" +%Y-%m-%dT%H:%M:%S.000Z; }
# Both logs were last written a minute ago; Codex's window resets two hours from now.
written=$(($(date +%s) - 60))
resets=$((written + 60 + 7200))
claude=$HOME/.claude/projects/-home-me-shop/5b0e6c1e.jsonl
codex=$HOME/.codex/sessions/2026/12/13/rollout-7a41c7d2.jsonl
mkdir -p "$(dirname "$claude")" "$(dirname "$codex")"
printf '%s\n' '{"type":"assistant","cwd":"/home/me/shop","message":{"id":"msg_1","usage":{"input_tokens":45210,"output_tokens":1000}},"requestId":"req_1","timestamp":"'"$(stamp "@$written")"'"}' >"$claude"
printf '%s\n' '{"timestamp":"'"$(stamp "@$written")"'","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":90.4,"window_minutes":300,"resets_at":'"$resets"'},"secondary":{"used_percent":20,"window_minutes":10080,"resets_at":'"$((resets + 86400))"'}}}}' >"$codex"

e2e_profile --no-trigger AI c claudeUsage codexLimits

e2e_display
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
# Times as in Britain, whatever this machine's locale is.
LANG=en_GB.UTF-8 e2e_start_app "$app" 2>/dev/null || fail "no instance socket"

# The bar comes out at the bottom edge; the pointer stays on the edge, below the tiles.
e2e_until 60 _e2e_edge_reveals || fail "the bar did not show at the bottom edge"
_e2e_bar_settles || fail "the bar did not come to rest: $(e2e_geometry "$bar")"
# The tiles: 8 inside a panel with margins of 48 across and 96 above; Claude 150 wide, then 8, then
# Codex 132 wide, both 56 high.
cx=$((bx + 48 + 8)); ty=$((by + 96 + 8)); ox=$((cx + 158))
red() { "$grab" --count-like "$1" "$ty" "$2" 56 255 69 58 40; }
# Whether the meter in a tile is red, once its fill has grown: reddened <x> <width>; sets reds.
reddened() { reds=$(red "$1" "$2"); [ "${reds:-0}" -ge 15 ]; }
mkdir -p "$shots"

# What the two tiles read, one name a line: Claude's title with its reset and its figure and
# words, then Codex's. A block of Claude's begins at the whole hour (UTC) of its first reply and
# lasts five hours.
tiles_read() {
  e2e_read_texts "Quorvelle Bar" >"$work/read"
  [ "$(cut -f2 "$work/read" | tail -n +2)" = "$1" ]
}
block_ends=$(date -d "@$((written - written % 3600 + 5 * 3600))" +%H:%M)
tokens="Claude · resets $block_ends
46.2K
tokens in 5 h
Codex · 5 h
90%
week 20%"
e2e_until 60 tiles_read "$tokens" || fail "the tiles do not read the tokens and Codex's 90 %: $(cat "$work/read")"
# The first refresh (at start): the Codex percentage, red above 85; the Claude block, not red.
e2e_until 30 reddened "$ox" 132 || fail "no red Codex meter at 90 % ($reds pixels)"
[ "$(red "$cx" 150)" -eq 0 ] || fail "the Claude tile is red while it shows tokens"
"$grab" "$shots/aiusage-e2e-tokens.png" "$cx" "$ty" 290 56 || fail "screenshot of the tiles"

# The settings run the hook (its path quoted, as the application writes it) and the hook's status
# file holds the plan limits.
script=$XDG_DATA_HOME/Pellandrine/claude-statusline.sh
mkdir -p "$HOME/.claude"
printf '{"statusLine": {"command": "'"'%s'"'", "type": "command"}}\n' "$script" >"$HOME/.claude/settings.json"
printf '%s\n' '{"rate_limits":{"five_hour":{"used_percentage":95,"resets_at":'"$resets"'},"seven_day":{"used_percentage":30,"resets_at":'"$((resets + 86400))"'}}}' \
  >"$XDG_DATA_HOME/Pellandrine/claude-status.json"

# The next refresh comes within a minute (of the application's, not the walk's, time: waited for
# as long as it may take on a loaded machine).
percentages="Claude · resets $(date -d "@$resets" +%H:%M)
95%
week 30%
Codex · 5 h
90%
week 20%"
e2e_until 150 tiles_read "$percentages" || fail "the Claude tile does not read the hook's 95 % after the next refresh: $(cat "$work/read")"
e2e_until 30 reddened "$cx" 150 || fail "no red Claude meter at 95 % after the next refresh ($reds pixels)"
"$grab" "$shots/aiusage-e2e-percentages.png" "$cx" "$ty" 290 56 || fail "screenshot of the tiles"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/aiusage-e2e-tokens.png, $shots/aiusage-e2e-percentages.png)"
