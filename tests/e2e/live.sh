#!/usr/bin/env bash
# usage: live.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# A profile of the five load tiles (thermal, GPU, memory pressure, disk activity, latency) on the
# real application: the bar comes out at the edge with all five drawn at their widths, the tiles
# read the machine while it is out (each shows its title and a value of the machine's, read from the
# window as a screen reader reads it), and the application warns of nothing and ends cleanly.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin

profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
cat >"$profiles" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Load", "items": [
  {"id": "b0000000-0000-4000-8000-000000000001", "widget": "thermal"},
  {"id": "b0000000-0000-4000-8000-000000000002", "widget": "gpu"},
  {"id": "b0000000-0000-4000-8000-000000000003", "widget": "memoryPressure"},
  {"id": "b0000000-0000-4000-8000-000000000004", "widget": "diskActivity"},
  {"id": "b0000000-0000-4000-8000-000000000005", "widget": "latency"}]}]
JSON
# The thermal tile (124) and four chart tiles (150 each), 8 apart with 8 of padding: a bar of
# 772 x 72 in a panel of 868 x 184, centred on the 1920 points of the display.
expected_geometry="526 904 868 184"

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

e2e_bar_window || fail "no bar window"
e2e_until 30 e2e_output_is "$expected_geometry" e2e_geometry "$bar" || true
[ "$(e2e_geometry "$bar")" = "$expected_geometry" ] || fail "bar geometry $(e2e_geometry "$bar"), expected $expected_geometry"

xdotool mousemove 960 1079
e2e_await_mapped "$bar" 1 3 || fail "the bar did not show at the edge"
xdotool mousemove 960 1064
# The text that follows a title on the bar: the tile's value.
value_after() { awk -F'\t' -v title="$1" 'found { print $2; exit } $2 == title { found = 1 }' <<<"$e2e_texts"; }
# The tiles' values once each has its first sample: the thermal state (none in most containers),
# the GPU's load or its absence, memory pressure in per cent over its level and swap, the disks'
# speed (its second reading a second after its first) and the connection time or "Offline".
e2e_wait_text "~^label	(Nominal|Fair|Serious|Critical|Unavailable)\$" 60 "Quorvelle Bar" \
  || fail "no thermal state on the bar: $e2e_texts"
e2e_wait_text "~^label	[0-9]+%\$" 60 "Quorvelle Bar" || fail "no memory pressure figure: $e2e_texts"
e2e_wait_text "~^label	(Normal|Warning|Critical) · (no swap|swap [0-9.]+ [KMGT]?B)\$" 60 "Quorvelle Bar" \
  || fail "no pressure level and swap under the figure: $e2e_texts"
e2e_wait_text "~^label	([0-9.]+ [KMGT]?B|Zero KB)/s\$" 60 "Quorvelle Bar" || fail "no disk speed: $e2e_texts"
e2e_wait_text "~^label	([0-9]+ ms|Offline)\$" 60 "Quorvelle Bar" || fail "no connection time: $e2e_texts"
for title in Thermal GPU Pressure "Disk Activity" Latency; do
  [ -n "$(value_after "$title")" ] || fail "the $title tile shows its title alone: $e2e_texts"
done
[[ "$(value_after Pressure)" =~ ^[0-9]+%$ ]] || fail "the pressure tile reads $(value_after Pressure)"
[[ "$(value_after Latency)" =~ ^([0-9]+\ ms|Offline)$ ]] || fail "the latency tile reads $(value_after Latency)"
gpu=$(value_after GPU)
[[ "$gpu" =~ ^([0-9]+%|—|Unavailable)$ ]] || fail "the GPU tile reads $gpu"
mkdir -p "$shots"
"$grab" "$shots/live-e2e-bar.png" 520 860 880 220 || fail "screenshot of the bar"

xdotool mousemove 960 300
# Stopped once the bar has gone again (the timing of that is bar.sh's to check).
e2e_until 30 bash -c '! xwininfo -id "$0" | grep -q "Map State: IsViewable"' "$bar" || true
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshot: $shots/live-e2e-bar.png)"
