#!/usr/bin/env bash
# usage: hostile_text.sh <path to Quorvelle> <path to feed_server> <path to e2e_screen_grab> <screenshot folder>
# Names written by other programs, shown by the real application: a copied text and a Cursor
# conversation's title hold markup with an image at a local listener of the test's own (the stand-in
# feed service, which logs every request). The clip goes into the history as typed; the bar shows
# the clipboard tile with the clip and the agents' tile, Buddy's bubble tells of the conversation,
# the agents popover lists it and the clipboard shelf shows the clip's card: and no request for the
# image ever reaches the listener. Screenshots of the bar, the popover and the shelf for a person.
set -euo pipefail
app=$1
server=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(requests "$work/service/requests.log")

mkdir -p "$work/service"
e2e_start_service "$work/server.log" ready "$server" "$work/service" \
  || fail "the stand-in listener did not start: $(cat "$work/server.log")"
address=$service_said
address=${address%/}
hostile="<b>x</b><img src=\"$address/x.png\">&amp;"
# The listener answers: a fetch would be logged as the path it asked for.
port=${address##*:}
exec 5<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /probe HTTP/1.0\r\n\r\n' >&5
read -r -t 5 _ <&5 || true
exec 5<&-
e2e_until 30 grep -q probe "$work/service/requests.log" || fail "the listener logged no request of the test's own"
: >"$work/service/requests.log"

e2e_cursor_waiting "$hostile" 60

e2e_profile Travel a clipboard agents buddy
e2e_set_default clipboardPreviewInBar bool true

e2e_display compositor
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"
e2e_bar_window || fail "no bar window"

printf '%s' "$hostile" >"$work/clip"
xclip -quiet -selection clipboard -i "$work/clip" >/dev/null 2>&1 &
e2e_pids+=($!)
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
# The store writes "/" as "\/".
stored=$(printf '%s' "$hostile" | sed 's/"/\\"/g; s#/#\\/#g')
e2e_until 60 grep -qsF "\"text\": \"$stored\"" "$library" || fail "the clip was not recorded as typed"

# Buddy's first check comes 10 s after start and tells of the conversation that waits.
bubble=""
bubble_shown() {
  bubble=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Buddy$' 2>/dev/null | head -n1 || true)
  [ -n "$bubble" ]
}
e2e_until 60 bubble_shown || fail "no speech bubble for the conversation that waits"
xdotool key Escape

e2e_reveal_bar || fail "the bar did not show"
mkdir -p "$shots"
"$grab" "$shots/hostile-text-e2e-bar.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"
xdotool mousemove 960 400

timeout 60 "$app" "pellandrine://agents" >"$work/second.log" 2>&1 || fail "the second start failed"
popover=""
agents_popover() {
  popover=$(xwininfo -root -tree | awk '/ 620x320\+/{print $1}' | head -n1)
  [ -n "$popover" ] && e2e_mapped "$popover"
}
e2e_until 60 agents_popover || fail "no agents popover on screen"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
read -r px py _ _ < <(e2e_geometry "$popover")
"$grab" "$shots/hostile-text-e2e-agents.png" "$px" "$py" 620 320 || fail "screenshot of the agents popover"
xdotool key Escape

xdotool key --clearmodifiers alt+super+v
shelf=""
shelf_shown() {
  shelf=$(xdotool search --onlyvisible --name '^Quorvelle Clipboard$' 2>/dev/null | head -1 || true)
  [ -n "$shelf" ]
}
e2e_until 60 shelf_shown || fail "the shelf did not open"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/hostile-text-e2e-shelf.png" || fail "screenshot of the shelf"

# Every view that showed the names has drawn them: a fetch would have come by now. The time
# allowed for what must not happen: a duration.
sleep 1
[ -s "$work/service/requests.log" ] && fail "the image in a name was fetched: $(cat "$work/service/requests.log")"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
grep -q "runtime error\|ERROR: AddressSanitizer" "$work/app.log" && fail "sanitizer report"
echo "PASS (screenshots: $shots/hostile-text-e2e-*.png)"
