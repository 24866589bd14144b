#!/usr/bin/env bash
# usage: daily_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The clicks of the day-to-day tiles on the real application, each read back from the window as a
# screen reader reads it and from the files the application keeps:
# - the stopwatch runs after its button and reads 0:00.0 again, stopped, after its menu's "Reset";
# - the water tile counts a glass, and its menu's "Remove One Glass" takes it back;
# - the breathing tile starts its exercise and stops it; the eye-break tile starts a break and ends it;
# - a face of the mood tile records today's mood;
# - a habit's circle marks it done today, which makes a two-day streak;
# - a bookmark's icon hands its address to the desktop's opener (a stand-in xdg-open on PATH);
# - the reminders tile, over a local calendar of the desktop's calendar store (Evolution's) holding
#   a task due today, lists the task, and a click opens the desktop's calendar application (a desktop entry of the script's own, the default for text/calendar).
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/daily-tiles-e2e-failure.png
e2e_fail_logs=(opened "$work/opened.log")
data=$XDG_DATA_HOME/Pellandrine
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
e2e_profile Daily a stopwatch water breathing eyeBreak mood habits bookmarks reminders
today=$(date +%F)
cat >"$data/habits.json" <<JSON
[{"id": "a0000000-0000-4000-8000-000000000001", "name": "Stretch", "days": ["$(date -d yesterday +%F)"]}]
JSON
cat >"$data/bookmarks.json" <<'JSON'
[{"id": "a0000000-0000-4000-8000-000000000002", "url": "https://www.example.org/e2e-bookmark"}]
JSON
# A task due today in Evolution's local calendar, where the desktop's calendar store keeps it.
mkdir -p "$XDG_DATA_HOME/evolution/calendar/system"
cat >"$XDG_DATA_HOME/evolution/calendar/system/calendar.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Quorvelle//e2e//EN
BEGIN:VTODO
UID:plants@e2e
DTSTAMP:20260101T000000Z
DUE;VALUE=DATE:$(date +%Y%m%d)
SUMMARY:Water the plants
STATUS:NEEDS-ACTION
END:VTODO
END:VCALENDAR
ICS
# The desktop's opener and its calendar application: stand-ins that write down what they were given.
mkdir -p "$XDG_DATA_HOME/applications"
e2e_stand_in_opener
cat >"$work/bin/calendar-app" <<SH
#!/bin/sh
echo started >>"$work/calendar.log"
SH
chmod +x "$work/bin/calendar-app"
cat >"$XDG_DATA_HOME/applications/e2e-calendar.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Calendar
Exec=$work/bin/calendar-app
MimeType=text/calendar;
DESKTOP
printf '[Default Applications]\ntext/calendar=e2e-calendar.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"
e2e_reveal_bar || fail "the bar did not show at the bottom edge"
bar_texts() { e2e_texts=$(e2e_read_texts "Quorvelle Bar"); cut -f2 <<<"$e2e_texts"; }
# The value of a user default as JSON, or nothing.
stored() {
  python3 - "$defaults" "$1" <<'PY'
import json, sys
entry = json.load(open(sys.argv[1])).get(sys.argv[2])
print(json.dumps(entry["value"], ensure_ascii=False) if entry else "")
PY
}
stored_is() { [ "$(stored "$1")" = "$2" ]; }
# A point where the pointer holds the bar out and shows no tooltip: the bar's top margin.
rest() { xdotool mousemove $((bx + bw / 2)) $((by + 90)); }
mkdir -p "$shots"

# The stopwatch: started by its button, it counts; "Reset" in its menu stops it at 0:00.0.
e2e_wait_text "Stopwatch" 60 "Quorvelle Bar" || fail "no stopwatch on the bar: $e2e_texts"
e2e_click_named "Start the stopwatch" "Quorvelle Bar" || fail "the stopwatch has no Start button: $e2e_texts"
e2e_wait_text "~^label	0:0[0-9]\.[1-9]\$|^label	0:[1-9]" 30 "Quorvelle Bar" || fail "the stopwatch does not count: $e2e_texts"
grep -qx $'push button\tStop the stopwatch' <<<"$e2e_texts" || fail "the running stopwatch offers no Stop: $e2e_texts"
e2e_menu_named "Stopwatch" "Quorvelle Bar" || fail "no stopwatch to right-click"
e2e_menu_choose "Reset" || fail "no Reset in the stopwatch's menu: $e2e_menu"
rest
e2e_wait_text "0:00.0" 30 "Quorvelle Bar" || fail "the stopwatch does not read 0:00.0 after Reset: $e2e_texts"
grep -qx $'push button\tStart the stopwatch' <<<"$e2e_texts" || fail "the stopwatch still runs after Reset: $e2e_texts"

# The water tile: a glass by the drop, taken back by the menu.
e2e_click_named "Drink a glass" "Quorvelle Bar" || fail "the water tile has no drop to click: $e2e_texts"
rest
e2e_until 30 stored_is waterCount 1 || fail "the glass was not counted: $(stored waterCount)"
[ "$(bar_texts | grep -B1 -xF "of 8 glasses" | head -n1)" = 1 ] || fail "the water tile does not read 1 of 8: $e2e_texts"
e2e_menu_named "Drink a glass" "Quorvelle Bar" || fail "no water tile to right-click"
e2e_menu_choose "Remove One Glass" || fail "no \"Remove One Glass\" in the water tile's menu: $e2e_menu"
# The tile's own menu, with the bar's Remove from Bar first.
[ "$e2e_menu" = $'menu item\tRemove from Bar\nmenu item\tAdd a Glass\nmenu item\tRemove One Glass' ] || fail "the water tile's menu reads: $e2e_menu"
rest
e2e_until 30 stored_is waterCount 0 || fail "\"Remove One Glass\" left the count at $(stored waterCount)"
[ "$(bar_texts | grep -B1 -xF "of 8 glasses" | head -n1)" = 0 ] || fail "the water tile does not read 0 of 8: $e2e_texts"

# Breathing: a click starts the first round, a second click stops it. The phase is taken as it is
# told, as a screen reader hears it: a reading of the whole bar on a loaded machine can take longer
# than the four seconds of breathing in.
e2e_watch_shown "$work/breathing" || fail "the listener was not heard by the application"
e2e_click_named "Box breathing" "Quorvelle Bar" || fail "no breathing tile: $e2e_texts"
# The first label told after the click that matches, once one did (30 s at most), e.g.
# first_told 'Round [1-4] of 4'; nothing when none came.
first_told() {
  e2e_until 30 grep -qxE $'label\t('"$1"')' "$work/breathing" || return 0
  grep -m1 -xE $'label\t('"$1"')' "$work/breathing" | cut -f2
}
[ "$(first_told 'Round [1-4] of 4')" = "Round 1 of 4" ] \
  || fail "the exercise did not start at round 1: $(cat "$work/breathing")"
[ "$(first_told 'Breathe in|Hold|Breathe out')" = "Breathe in" ] \
  || fail "the exercise does not begin breathing in: $(cat "$work/breathing")"
kill "$e2e_watch_pid" 2>/dev/null || true
e2e_click_named "Stop breathing" "Quorvelle Bar" || fail "the running exercise went away"
e2e_wait_text "Box breathing" 30 "Quorvelle Bar" || fail "a second click did not stop the exercise: $e2e_texts"

# The eye break: a click starts it at once, another ends it.
e2e_click_named "until an eye break" "Quorvelle Bar" || fail "no eye-break tile: $e2e_texts"
e2e_wait_text "Look away" 30 "Quorvelle Bar" || fail "the click did not start an eye break: $e2e_texts"
e2e_click_named "Look away" "Quorvelle Bar" || fail "the break went away"
e2e_wait_text "until an eye break" 30 "Quorvelle Bar" || fail "a second click did not end the break: $e2e_texts"

# Mood: "Good" is today's check-in; the tile then shows the week.
e2e_click_named "Good" "Quorvelle Bar" || fail "the mood tile offers no \"Good\": $e2e_texts"
rest
e2e_wait_text "Mood · last 7 days" 30 "Quorvelle Bar" || fail "the mood tile still asks: $e2e_texts"
# The tile follows the click at once; the file is written a moment later.
mood_stored_good() {
  python3 -c 'import json,sys; sys.exit(0 if json.loads(sys.argv[1]).get(sys.argv[2]) == 3 else 1)' "$(stored moodLog)" "$today"
}
e2e_until 30 mood_stored_good || fail "today's mood is not stored as Good: $(stored moodLog)"

# Habits: yesterday's habit marked today makes a streak of two days.
e2e_click_named "Stretch" "Quorvelle Bar" || fail "no circle of the habit: $e2e_texts"
rest
e2e_wait_text "Habits · 2 days" 30 "Quorvelle Bar" || fail "the habit's streak does not read two days: $e2e_texts"
e2e_until 30 grep -q "\"$today\"" "$data/habits.json" || fail "today is not stored for the habit: $(cat "$data/habits.json")"

# A bookmark's icon opens its address, and not the tile's settings.
e2e_click_named "https://www.example.org/e2e-bookmark" "Quorvelle Bar" || fail "no icon of the bookmark: $e2e_texts"
rest
e2e_until 30 test -s "$work/opened.log" || fail "the bookmark's address was not opened"
[ "$(cat "$work/opened.log")" = "https://www.example.org/e2e-bookmark" ] || fail "the opener got $(cat "$work/opened.log")"
[ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Widget Settings$' 2>/dev/null || true)" ] \
  || fail "the icon's click opened the tile's settings"

# Reminders: the task due today, read from the calendar; a click opens the calendar application.
e2e_wait_text "Water the plants" 60 "Quorvelle Bar" || fail "the task due today is not listed: $e2e_texts"
grep -qx $'label\tReminders · 1 today' <<<"$e2e_texts" || fail "the reminders tile does not count one: $e2e_texts"
grep -qx $'label\tDue today' <<<"$e2e_texts" || fail "the task is not read as due today: $e2e_texts"
"$grab" "$shots/daily-tiles-e2e.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"
e2e_click_named "Water the plants" "Quorvelle Bar" || fail "the task went away"
rest
e2e_until 30 test -s "$work/calendar.log" || fail "the click did not open the calendar application"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshot: $shots/daily-tiles-e2e.png)"
