#!/usr/bin/env bash
# usage: list_panels.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The settings panels of the habits, meeting-planner, second-city, folder and bookmarks tiles in the
# real application, each opened by a click on its tile and read as a screen reader reads it, with
# the files they write:
# - habits: one added (its row and habits.json), marked done today (the row's week, streak and
#   check), unmarked and marked again from the keyboard (Tab to the check, its ring, Space), deleted (the file and the panel's hint);
# - meeting planner: a third city chosen by the keyboard and taken away again ("None"), read in
#   the panel and in meetingZones;
# - second city: a search answered by a stand-in geocoder, a result chosen: the panel and the tile
#   read the city and its served temperature, secondCityPlace holds it;
# - folder: "Choose…" opens the real folder chooser, a path typed there and Return store it in
#   folderWidgetPath, and the panel and the tile count its items;
# - bookmarks: a site added without its scheme, a refused address, a second site deleted; the
#   first site's icon comes over HTTPS from a stand-in site whose certificate only this run
#   trusts, is kept in Favicons/, and shows again after a restart with the site gone.
# The stand-in sites and the application run in a network of the run's own (e2e_own_network): its
# loopback is theirs alone, so the HTTPS site takes port 443 there; its /etc/hosts names icons.test
# and its /etc/ssl/certs holds only that site's certificate. Where user namespaces are not allowed,
# the icons are not walked, and the walk, once the rest has passed, ends as skipped.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  e2e_app_fate >&2
  [ -n "${DISPLAY:-}" ] && mkdir -p "$shots" && "$grab" "$shots/list-panels-e2e-failure.png" && echo "screen: $shots/list-panels-e2e-failure.png" >&2
  echo "--- the screen reads" >&2; e2e_read_texts >&2 || true
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  echo "--- requests" >&2; cat "$work/sites/requests.log" >&2 || true
  exit 1
}
e2e_begin
data=$XDG_DATA_HOME/Pellandrine
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
popover="Quorvelle Widget Settings"
e2e_set_default buddyLevel string '"off"'
export TZ=Europe/Paris

e2e_profile Lists c habits meetingPlanner secondCity folder bookmarks

# A folder of three items to choose.
garden=$HOME/Projects/garden
# No folder inside it, so the chooser's completion has nothing to offer below it.
mkdir -p "$garden"
touch "$garden/plan.txt" "$garden/tools.md" "$garden/seeds.csv"

# The stand-in sites: the geocoder and forecast of the second city over HTTP, and one site's icon
# (a magenta square) over HTTPS.
sites=$work/sites
mkdir -p "$sites"
cat >"$sites/search" <<'JSON'
{"results": [{"name": "Tokyo", "latitude": 35.6895, "longitude": 139.6917, "country": "Japan"}]}
JSON
cat >"$sites/forecast" <<JSON
{"latitude": 35.69, "longitude": 139.69, "utc_offset_seconds": 32400, "timezone": "Asia/Tokyo",
 "current": {"temperature_2m": 21.4, "weather_code": 0},
 "hourly": {"time": [], "temperature_2m": [], "weather_code": []},
 "daily": {"time": ["$(date -u +%Y-%m-%d)"], "temperature_2m_max": [24.0], "temperature_2m_min": [15.0],
           "sunrise": [null], "sunset": [null], "weather_code": [0]}}
JSON
/usr/bin/python3 - "$sites/favicon.ico" <<'PY'
import struct, sys, zlib
side = 32
rows = b"".join(b"\0" + b"\xff\x00\xff" * side for _ in range(side))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
PY

# The run's network (e2e_own_network): its own loopback, with icons.test on it and only the stand-in
# site's certificate trusted. The sites and the application enter it.
icons=""
if e2e_namespaces_allowed; then
  icons=1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=icons.test -addext subjectAltName=DNS:icons.test \
    -keyout "$work/site.key" -out "$work/site.pem" >/dev/null 2>&1 || fail "no certificate made"
  mkdir -p "$work/trusted"
  cp "$work/site.pem" "$work/trusted/icons-test.pem"
  ln -s icons-test.pem "$work/trusted/$(openssl x509 -hash -noout -in "$work/site.pem").0"
  printf '127.0.0.1 localhost icons.test\n' >"$work/hosts"
  e2e_own_network "$work/hosts" "$work/trusted" || fail "no namespace for the sites: $(cat "$work/network.log")"
  e2e_start_service "$work/sites.log" ready "${e2e_net[@]}" /usr/bin/python3 "$e2e_dir/sites.py" "$sites" 127.0.0.1 443 \
    "$work/site.pem" "$work/site.key" || fail "the stand-in sites did not start: $(cat "$work/sites.log")"
else
  e2e_start_service "$work/sites.log" ready /usr/bin/python3 "$e2e_dir/sites.py" "$sites" \
    || fail "the stand-in sites did not start: $(cat "$work/sites.log")"
fi
sites_pid=$service_pid
e2e_set_default weatherForecastService string "\"$service_said\""
e2e_set_default weatherGeocodingService string "\"$service_said\""

# The application; with the icons, in the run's namespace.
start() {
  if [ -n "$icons" ]; then
    e2e_start_app "${e2e_net_user[@]}" "$app" || fail "no instance socket"
  else
    e2e_start_app "$app" || fail "no instance socket"
  fi
}

# The stored value of a user default as JSON ("" while there is none).
stored() {
  python3 - "$defaults" "$1" <<'PY'
import json, sys
entry = json.load(open(sys.argv[1])).get(sys.argv[2])
print(json.dumps(entry["value"], ensure_ascii=False) if entry else "")
PY
}
await_stored() { e2e_until 30 e2e_output_is "$2" stored "$1"; }
# The lines of a list file, through a Python expression over each entry `e`.
entries() {
  python3 -c 'import json,sys; [print(eval(sys.argv[2])) for e in json.load(open(sys.argv[1]))]' "$1" "$2" 2>/dev/null || true
}
await_entries() { e2e_until 30 e2e_output_is "$3" entries "$1" "$2"; }
# True when the window is read and no item in it reads the text: absent <text> <window title>.
absent() {
  ! _e2e_reads "$@" && [ -n "$e2e_texts" ]
}
# Opens a tile's settings by a click on a text it shows.
open_panel() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  e2e_click_named "$1" "Quorvelle Bar" || fail "no \"$1\" on the bar: $(e2e_read_texts "Quorvelle Bar")"
  e2e_await_window "^$popover\$" || fail "a click on \"$1\" opened no settings"
  e2e_until 30 e2e_output_is "$win" xdotool getwindowfocus || fail "the settings did not take the keyboard"
}
close_panel() {
  xdotool key Escape
  e2e_until 30 sh -c "! xdotool search --all --onlyvisible --pid $app_pid --name '^$popover\$' >/dev/null" \
    || fail "the settings did not close on Escape"
}

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
start

# --- Habits: the field has the cursor when the panel opens.
open_panel "Add a habit"
e2e_wait_text "Add up to five things to do each day. Start a name with an emoji to show it on the tile." 30 "$popover" \
  || fail "no hint in the empty habits panel: $e2e_texts"
e2e_click_named "New habit, like 💧 Water or Read" "$popover" || fail "no field for a new habit"
xdotool type --delay 40 "  Read  "
xdotool key Return
await_entries "$data/habits.json" 'e["name"], e["days"]' "('Read', [])" \
  || fail "habits.json does not hold the habit: $(cat "$data/habits.json" 2>/dev/null)"
e2e_wait_text "○○○○○○○ 0 days in a row · best 0" 30 "$popover" || fail "the new habit's row: $e2e_texts"
e2e_click_named "Mark Read done today" "$popover" || fail "no check on the habit's row"
await_entries "$data/habits.json" 'e["name"], e["days"]' "('Read', ['$(date +%F)'])" \
  || fail "the check did not mark today: $(cat "$data/habits.json")"
e2e_wait_text "○○○○○○● 1 day in a row · best 1" 30 "$popover" || fail "the marked habit's row: $e2e_texts"
# From the keyboard: Tab reaches the check, which then shows its ring (a click gives it none), and
# Space unmarks and marks it again as a click does.
e2e_locate_named "Mark Read done today" "$popover" || fail "no marked check on the habit's row: $(e2e_read_texts "$popover")"
habit_ring() { e2e_focus_ring "$grab" "$nx" "$ny" "$nw"; }
habit_ring && fail "the habit's check shows a focus ring before Tab reached it"
e2e_tab_to "Mark Read done today" "$popover" || fail "Tab does not reach the habit's check: $(e2e_focused "$popover")"
e2e_until 10 habit_ring || fail "the habit's check with the keyboard shows no focus ring"
xdotool key space
await_entries "$data/habits.json" 'e["name"], e["days"]' "('Read', [])" \
  || fail "Space did not unmark today: $(cat "$data/habits.json")"
xdotool key space
await_entries "$data/habits.json" 'e["name"], e["days"]' "('Read', ['$(date +%F)'])" \
  || fail "Space did not mark today again: $(cat "$data/habits.json")"
[ "$(e2e_checked "Mark Read done today" "$popover")" = true ] || fail "the check does not read as done"
e2e_click_named "Delete Read" "$popover" || fail "no delete on the habit's row"
await_entries "$data/habits.json" 'e["name"]' "" || fail "the habit stayed in habits.json"
e2e_wait_text "Add up to five things to do each day. Start a name with an emoji to show it on the tile." 30 "$popover" \
  || fail "no hint after the delete: $e2e_texts"
close_panel

# --- Meeting planner: a third city by the keyboard, then none again.
open_panel "HERE · NYC"
e2e_wait_text "City 3" 30 "$popover" || fail "no third city row: $e2e_texts"
e2e_open_list "None" "$popover" || fail "the third picker does not read None, or opened no list: $e2e_texts"
# Two rows down from "None", past "Here (Paris)": San Francisco.
xdotool key Down Down Return
# Three cities, San Francisco the third.
three_cities() { [[ "$(stored meetingZones)" =~ ^\"[^,]+,[^,]+,America/Los_Angeles\"$ ]]; }
e2e_until 30 three_cities || fail "San Francisco was not stored third: $(stored meetingZones)"
zones=$(stored meetingZones)
e2e_wait_text "San Francisco" 30 "$popover" || fail "the third picker does not read San Francisco: $e2e_texts"
# Its row in the day's hours, and no hour left that Paris, New York and San Francisco share at work.
e2e_wait_text "SF" 30 "$popover" || fail "no row for San Francisco in the hours: $e2e_texts"
e2e_wait_text "No working hours in common" 30 "$popover" || fail "the shared hours with San Francisco: $e2e_texts"
# Back up to "None": the third city goes.
e2e_open_list "San Francisco" "$popover" || fail "no list for the third city"
xdotool key Up Up Up Return
e2e_until 30 e2e_output_is "${zones%,America/Los_Angeles\"}\"" stored meetingZones || fail "the third city stayed: $(stored meetingZones)"
e2e_wait_text "None" 30 "$popover" || fail "the third picker does not read None again: $e2e_texts"
e2e_wait_text "Best time: 15:00–17:00 in Here (Paris)" 30 "$popover" || fail "the shared hours of two cities: $e2e_texts"
absent "SF" "$popover" || fail "San Francisco's row stayed in the hours"
close_panel

# --- Second city: a search, a result chosen.
open_panel "~New York"
e2e_click_named "Search a city" "$popover" || fail "no search field"
xdotool type --delay 60 "Toky"
e2e_wait_text "Japan" 60 "$popover" || fail "no search result: $e2e_texts"
e2e_click_named "Tokyo" "$popover" || fail "no Tokyo among the results"
# The place is kept as the bytes of its JSON.
second_city() {
  python3 -c 'import base64,json,sys; p=json.loads(base64.b64decode(json.loads(sys.argv[1]))); print(p["name"], p["country"], p["latitude"])' \
    "$(stored secondCityPlace)" 2>/dev/null || true
}
e2e_until 30 e2e_output_is "Tokyo Japan 35.6895" second_city || fail "secondCityPlace holds $(second_city)"
e2e_wait_text "~Tokyo, Japan" 60 "$popover" || fail "the panel does not read Tokyo: $e2e_texts"
e2e_wait_text "~21°" 60 "$popover" || fail "the panel does not read the served temperature: $e2e_texts"
grep -q '^http /v1/forecast?latitude=35.6895&' "$sites/requests.log" || fail "no forecast asked for Tokyo"
close_panel
e2e_reveal_bar || fail "the bar did not show"
e2e_wait_text "~Tokyo" 60 "Quorvelle Bar" || fail "the tile does not read Tokyo: $e2e_texts"

# --- Folder: the real chooser, a path typed, Return.
open_panel "Choose a folder"
e2e_click_named "Choose…" "$popover" || fail "no Choose…"
chooser=""
find_chooser() {
  chooser=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Choose a folder for the Folder widget$' 2>/dev/null | head -n1 || true)
  [ -n "$chooser" ]
}
e2e_until 60 find_chooser || fail "no folder chooser"
e2e_wait_text "~Directory:" 30 "Choose a folder for the Folder widget" || fail "the chooser reads: $e2e_texts"
# With no folder chosen yet it opens in the home folder.
e2e_wait_text "$HOME" 30 "Choose a folder for the Folder widget" || fail "the chooser does not open in the home folder: $e2e_texts"
# Typed once the chooser itself sees its field holding the keyboard: the field selects in the
# chooser's list what its text names as it is typed, and lets go of what it no longer names only
# while it has the focus, so "Projects", passed on the way, would stay chosen beside the folder.
# With no window manager, a completion list showing and going away on the way can leave the chooser
# without the keyboard in its own eyes while X still gives it the keys; it is then given the
# keyboard again (away and back, as a window manager does on a click) and the path typed again.
# Away and back in one xdotool run: the settings panel behind the chooser closes when the keyboard
# has been away from both for 150 ms, as when a person clicks the desktop, and beside busy loops
# two runs of xdotool can lie further apart. Where even that leaves the field without the keyboard
# in the chooser's eyes, a click in the field gives it, as a person would do.
chooser_focus() { e2e_focused "Choose a folder for the Folder widget"; }
# The field has the keyboard, holding the given text (any, when none is given).
chooser_field() { [[ $(chooser_focus) == "text"$'\t'"Directory:"$'\t'${1-*} ]]; }
typed="" tried=""
for _ in 1 2 3; do
  [ -n "$typed" ] && break
  if [ -n "$tried" ]; then
    xdotool windowfocus "$(xwininfo -root | awk '/Window id:/{print $4}')" windowfocus "$chooser" 2>/dev/null || true
  else
    xdotool windowfocus "$chooser" 2>/dev/null || true
  fi
  tried=yes
  e2e_until 30 e2e_output_is "$chooser" xdotool getwindowfocus || fail "the chooser did not take the keyboard"
  if ! e2e_until 15 chooser_field; then
    # The field is the second item so named, after its label.
    e2e_click_named "Directory:" "Choose a folder for the Folder widget" 2 || true
    e2e_until 15 chooser_field || continue
  fi
  # The folder's path with a "/" at its end: the chooser goes into it, and Return takes it.
  xdotool key ctrl+a
  xdotool type --delay 30 "$garden/"
  e2e_until 30 chooser_field "$garden/" && typed=yes
done
[ -n "$typed" ] || fail "the chooser's field does not read the path typed: $(chooser_focus); the keyboard is at: $(e2e_focused)"
chooser_gone() { ! xdotool search --all --onlyvisible --pid "$app_pid" --name '^Choose a folder for the Folder widget$' >/dev/null 2>&1; }
# A first Return may only take the completion the field offers; the chooser closes on the next.
for _ in 1 2 3; do
  xdotool key Return
  e2e_until 10 chooser_gone && break
done
chooser_gone || fail "the chooser stayed open"
await_stored folderWidgetPath "\"$garden\"" || fail "folderWidgetPath holds $(stored folderWidgetPath)"
e2e_wait_text "~/Projects/garden" 30 "$popover" || fail "the panel does not read the folder: $e2e_texts"
e2e_wait_text "3 items" 60 "$popover" || fail "the panel does not count the folder's items: $e2e_texts"
# With no window manager nothing hands the keyboard back to the panel once the chooser is gone
# (and the first click there went nowhere in a run): its close button pressed as a screen reader
# presses it.
e2e_press_named "Close" "$popover" || fail "no close button"
e2e_until 30 sh -c "! xdotool search --all --onlyvisible --pid $app_pid --name '^$popover\$' >/dev/null" \
  || fail "the folder's settings did not close"
e2e_reveal_bar || fail "the bar did not show"
e2e_wait_text "garden" 60 "Quorvelle Bar" || fail "the tile does not name the folder: $e2e_texts"

# --- Bookmarks
open_panel "Add a site"
e2e_wait_text "Add up to six sites. Their icons come from each site and stay on this computer." 30 "$popover" \
  || fail "no hint in the empty bookmarks panel: $e2e_texts"
e2e_click_named "Address, like example.com" "$popover" || fail "no address field"
xdotool type --delay 40 "not an address"
xdotool key Return
e2e_wait_text "That is not a web address." 30 "$popover" || fail "no warning for a refused address: $e2e_texts"
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "www.icons.test"
xdotool key Return
xdotool type --delay 40 "second.test"
xdotool key Return
await_entries "$data/bookmarks.json" 'e["url"]' $'https://www.icons.test\nhttps://second.test' \
  || fail "bookmarks.json: $(cat "$data/bookmarks.json" 2>/dev/null)"
e2e_wait_text "icons.test" 30 "$popover" || fail "no row for the first site: $e2e_texts"
absent "That is not a web address." "$popover" || fail "the warning stayed after a site was added"
# The row's delete button shows while the pointer is over the row (a click on the row would open
# the site).
e2e_until 30 _e2e_find_named "second.test" "$popover" || fail "no row for the second site"
read -r nx ny nw nh <<<"$e2e_found"
xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2))
e2e_click_named "Delete second.test" "$popover" || fail "no delete on the second site's row"
await_entries "$data/bookmarks.json" 'e["url"]' 'https://www.icons.test' || fail "the second site stayed: $(cat "$data/bookmarks.json")"
e2e_until 30 absent "second.test" "$popover" || fail "the second site's row stayed: $e2e_texts"

if [ -n "$icons" ]; then
  # The icon came over HTTPS: kept as served, and the row shows it in place of the letter.
  e2e_until 60 cmp -s "$sites/favicon.ico" "$data/Favicons/icons.test.ico" \
    || fail "no icon kept for icons.test: $(ls "$data/Favicons" 2>&1)"
  grep -qx 'https /favicon.ico' "$sites/requests.log" || fail "the icon was not asked for over HTTPS"
  e2e_until 30 absent "I" "$popover" || fail "the row still shows the letter: $e2e_texts"
fi
close_panel
if [ -n "$icons" ]; then
  e2e_reveal_bar || fail "the bar did not show"
  e2e_until 30 absent "I" "Quorvelle Bar" || fail "the tile shows the letter, not the icon: $e2e_texts"
fi

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
grep -E "qml:|\.qml:[0-9]+|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2 && fail "the views warned"

if [ -n "$icons" ]; then
  # The site gone, a second start: the tile shows the kept icon (its magenta on the screen, no
  # letter), and nothing was asked for.
  kill "$sites_pid"
  asked=$(grep -c '^https' "$sites/requests.log")
  xdotool mousemove 960 400
  start
  e2e_reveal_bar || fail "the bar did not show after the restart"
  e2e_wait_text "Bookmarks" 60 "Quorvelle Bar" >/dev/null || true
  e2e_until 60 absent "I" "Quorvelle Bar" || fail "after a restart the tile shows the letter: $e2e_texts"
  magenta() { [ "$("$grab" --count-like "$bx" "$by" "$bw" "$bh" 255 0 255 30)" -ge 100 ]; }
  e2e_until 30 magenta || fail "the kept icon is not on the screen"
  mkdir -p "$shots"
  "$grab" "$shots/list-panels-e2e-bar.png" "$bx" "$by" "$bw" "$bh" || true
  [ "$(grep -c '^https' "$sites/requests.log")" = "$asked" ] || fail "the icon was asked for again"
  e2e_stop_app
  [ "$app_status" = 0 ] || fail "exit status $app_status after the restart"
fi
[ -n "$icons" ] || e2e_skip "no user namespace may be made here; the site icons over HTTPS were not walked"
echo "PASS"
