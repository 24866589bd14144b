#!/usr/bin/env bash
# usage: feeds.sh <path to Quorvelle> <path to feed_server> <path to e2e_screen_grab> <screenshot folder>
# The Hacker News and quote tiles of the real application, with a stand-in feed service on the
# loopback as the Hacker News API and web site. The bar's tile shows the served story; a click hands
# its link to the desktop's opener (a stand-in xdg-open on PATH that records what it was given),
# and "Open the Comments" in its menu the story's discussion on the service's web site;
# the quote tile's click lands the quotation in the clipboard history's file.
set -euo pipefail
app=$1
server=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/feeds-e2e-failure.png
e2e_fail_logs=(requests "$work/service/requests.log")

mkdir -p "$work/service/v0/item"
echo '[8863, 8864, 8865]' >"$work/service/v0/topstories.json"
cat >"$work/service/v0/item/8863.json" <<'JSON'
{"id": 8863, "title": "A <b>stand-in</b> story for the bar", "score": 104, "by": "tester", "descendants": 7,
 "type": "story", "url": "https://www.example.org/e2e-story"}
JSON
e2e_stand_in_opener

e2e_start_service "$work/server.log" ready "$server" "$work/service" \
  || fail "the stand-in feed service did not start: $(cat "$work/server.log")"
address=$service_said
e2e_set_default hackerNewsService string "\"$address\""
e2e_set_default hackerNewsWebsite string "\"$address\""
e2e_profile Feeds d hackerNews quote
# Left edges in the bar's row of tiles (8 apart).
news_at=0 quote_at=248

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

e2e_reveal_bar || fail "the bar did not show at the bottom edge"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
xdotool mousemove $((bx + 48 + 4)) $((top + 60))

# The tile asks for the list and the first item once it is shown.
e2e_until 60 grep -q '^/v0/item/8863.json' "$work/service/requests.log" 2>/dev/null || true
grep -q '^/v0/topstories.json' "$work/service/requests.log" || fail "the tile asked for no top stories"
grep -q '^/v0/item/8863.json' "$work/service/requests.log" || fail "the tile asked for no story"
[ "$(grep -c '^/v0/item/' "$work/service/requests.log")" = 1 ] || fail "items asked beyond the first story"
# The story is cached for the next start.
cached() {
  grep -q '"title": "A <b>stand-in<\\/b> story for the bar"' "$XDG_DATA_HOME/Pellandrine/hacker-news.json" 2>/dev/null
}
e2e_until 60 cached || fail "the story was not cached"
e2e_wait_text "A <b>stand-in</b> story for the bar" 60 "Quorvelle Bar" || fail "the story's title is not read: $e2e_texts"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1.5
mkdir -p "$shots"
"$grab" "$shots/feeds-e2e-bar.png" "$bx" "$top" $((bw < 700 ? bw : 700)) 56 || fail "screenshot of the bar"

# A click on the story hands its link to the desktop's opener.
xdotool mousemove $((left + news_at + 120)) $((top + 28)) click 1
e2e_until 60 test -s "$work/opened.log" || true
[ "$(cat "$work/opened.log" 2>/dev/null)" = "https://www.example.org/e2e-story" ] \
  || fail "the opener got '$(cat "$work/opened.log" 2>/dev/null)'"

# The tile's menu: "Open the Comments" opens the story's discussion on the web site.
e2e_wait_text "A <b>stand-in</b> story for the bar" 60 "Quorvelle Bar" || fail "the story's title is not read: $e2e_texts"
e2e_menu_named "A <b>stand-in</b> story for the bar" "Quorvelle Bar" || fail "no story to right-click"
e2e_menu_choose "Open the Comments" || fail "no \"Open the Comments\" in the tile's menu: $e2e_menu"
[ "$e2e_menu" = $'menu item\tRemove from Bar\nmenu item\tOpen the Comments' ] || fail "the tile's menu reads: $e2e_menu"
opened_twice() { [ "$(wc -l <"$work/opened.log")" -ge 2 ]; }
e2e_until 60 opened_twice || fail "the comments were not opened: $(cat "$work/opened.log")"
[ "$(sed -n 2p "$work/opened.log")" = "$address/item?id=8863" ] || fail "the comments opened as '$(sed -n 2p "$work/opened.log")'"
xdotool mousemove $((bx + 48 + 4)) $((top + 60))

# A click on the quote records “text” — author in the clipboard history.
library="$XDG_DATA_HOME/Pellandrine/Clipboard/library.json"
xdotool mousemove $((left + quote_at + 120)) $((top + 28)) click 1
e2e_until 60 grep -q '"text": "“.*” — [A-Z]' "$library" 2>/dev/null || true
grep -q '"text": "“.*” — [A-Z]' "$library" || fail "the quote is not in the clipboard history"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/feeds-e2e-*.png)"
