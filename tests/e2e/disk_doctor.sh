#!/usr/bin/env bash
# usage: disk_doctor.sh <path to Quorvelle> <path to tray_host> <path to e2e_screen_grab> <screenshot folder>
# Disk Doctor in the real application on a virtual display, over a home with a project untouched
# for 90 days (node_modules beside package.json), pip's cache and an old archive in Downloads, each
# over 1 MB. "Disk Doctor…" in the status menu opens the window at 620 x 680; Scan, reached with Tab
# and pressed with Space, finds them and the results read their sizes; Tab reaches their check
# boxes, where Space ticks a group as a click does, and the move button; the details screen reads a card per finding, Explain on one gives
# the rules' explanation, a pick in the items column opens the folder and Show in Files hands it to
# the file manager (a stand-in on the session bus), its breadcrumb leads back
# and Back returns to the results. The move button opens the review sheet and its Move moves the
# selected items (the build folder and the cache) into the Trash with their .trashinfo, and the
# report says so and offers Open Trash; package.json and the archive stay; the bar's disk tile
# reads the lowered figure of what is left to free. Everything is read as a screen reader reads
# it; screenshots for a person.
set -euo pipefail
app=$1
tray=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin

# 2 MB of data that cannot be stored sparsely, dated `age` ago.
make_file() {
  mkdir -p "$(dirname "$1")"
  head -c 2000000 /dev/urandom >"$1"
  touch -d "$2" "$1"
}
project=$HOME/Projects/shop
make_file "$project/node_modules/left-pad/index.js" "90 days ago"
echo '{"name": "shop"}' >"$project/package.json"
touch -d "90 days ago" "$project/package.json" "$project/node_modules/left-pad" "$project/node_modules" "$project"
make_file "$XDG_CACHE_HOME/pip/http/a/blob" "2 days ago"
make_file "$HOME/Downloads/setup-old.zip" "90 days ago"

# The virtual screen is no built-in display, so "Travel" is the active profile: the disk tile alone.
e2e_profile Travel d disk
# Buddy stays quiet, so no bubble lies over the bar when the scan is done.
e2e_set_default buddyLevel string '"off"'

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
# A stand-in file manager records what Show in Files asks it to show.
e2e_start_file_manager
e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

xdotool mousemove 960 400
e2e_start_app_in_tray "$app"

e2e_tray_click "Disk Doctor…"
e2e_await_window '^Disk Doctor$' || fail "no Disk Doctor window"
[ "${pw}x${ph}" = "620x680" ] || fail "the window is ${pw}x${ph}"

# The accent blue of the main buttons: the lowest band of it at least `minimum` wide (the big
# buttons are 268 wide, the sheet's Move about 140) inside the window.
blue_button() { "$grab" --find-band "$px" "$py" "$pw" "$ph" 10 132 255 30 "$1"; }
# Waits, 60 s at most, for a blue button other than at row `not_y`: await_button [not_y] [minimum
# width]; sets bx_ and by_.
await_button() { e2e_until 60 _button_shows "${1:-99999}" "${2:-200}"; }
_button_shows() {
  local found
  found=$(blue_button "$2")
  [ -n "$found" ] || return 1
  read -r bx_ by_ <<<"$found"
  [ "$by_" -lt $(( $1 - 20 )) ] || [ "$by_" -gt $(( $1 + 20 )) ]
}

await_button || fail "no Scan button"
scan_y=$by_
"$grab" "$shots/e2e-disk-doctor-start.png" "$px" "$py" "$pw" "$ph"
# Scan from the keyboard: Tab reaches it, Space presses it.
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
e2e_until 60 has_keyboard "$win" || fail "Disk Doctor did not take the keyboard"
e2e_tab_to "Scan" "Disk Doctor" || fail "Tab does not reach Scan: $(e2e_focused "Disk Doctor")"
xdotool key space

# The results: the move button stands where Scan did not.
await_button "$scan_y" || fail "no results after the scan"
move_y=$by_
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.6
"$grab" "$shots/e2e-disk-doctor-results.png" "$px" "$py" "$pw" "$ph"

# What the results say, read from the window: the total and the two groups of findings.
e2e_wait_text "6 MB you can free" 30 "Disk Doctor" || fail "the results do not read 6 MB to free: $e2e_texts"
for line in "Developer junk" "Old downloads" "Move 4 MB to Trash"; do
  grep -qxF "$line" <(cut -f2 <<<"$e2e_texts") || fail "the results do not read \"$line\": $e2e_texts"
done
# The group's size is the first text after its title (its Why? button comes between).
grep -v "^push button	" <<<"$e2e_texts" | grep -A1 -xF "label	Developer junk" | grep -qxF "label	4 MB" \
  || fail "developer junk is not 4 MB: $e2e_texts"
# The results from the keyboard: Tab reaches a group's check box, where Space ticks and unticks it
# as a click does (the move button's sum follows), and the move button itself.
e2e_tab_to "Old downloads" "Disk Doctor" || fail "Tab does not reach the old downloads' check box: $(e2e_focused "Disk Doctor")"
[ "$(e2e_focused "Disk Doctor" | cut -f1)" = "check box" ] || fail "the old downloads' tick reads as $(e2e_focused "Disk Doctor")"
xdotool key space
e2e_wait_text "Move 6 MB to Trash" 30 "Disk Doctor" || fail "Space did not tick the old downloads: $e2e_texts"
xdotool key space
e2e_wait_text "Move 4 MB to Trash" 30 "Disk Doctor" || fail "Space again did not untick the old downloads: $e2e_texts"
e2e_tab_to "Move 4 MB to Trash" "Disk Doctor" || fail "Tab does not reach the move button: $(e2e_focused "Disk Doctor")"

# The details screen, walked as a user walks it: one card per finding with its size and verdict and
# an Explain button, the selection's total, the chart's total and the largest items of the home.
e2e_click_named "Show details" "Disk Doctor" || fail "no Show details"
e2e_wait_text "Buddy suggests" 60 "Disk Doctor" || fail "the details screen did not come: $e2e_texts"
details=$e2e_texts
card() { grep -A3 -xF "label	$1" <<<"$details" | cut -f2 | paste -sd'|'; }
[ "$(card "Developer caches")" = "Developer caches|2 MB|Safe|Build files and downloads that Gradle, npm and other tools make again when they need them." ] \
  || fail "the developer caches card reads $(card "Developer caches")"
[ "$(card "Build folders in old projects" | cut -d'|' -f1-3)" = "Build folders in old projects|2 MB|Safe" ] \
  || fail "the build folders card reads $(card "Build folders in old projects")"
[ "$(card "Old installers in Downloads" | cut -d'|' -f1-3)" = "Old installers in Downloads|2 MB|Review" ] \
  || fail "the old installers card reads $(card "Old installers in Downloads")"
# Each card's Explain is named after its card.
for card_title in "Developer caches" "Build folders in old projects" "Old installers in Downloads"; do
  grep -qxF "push button	Explain $card_title" <<<"$details" || fail "no Explain named after $card_title: $details"
done
for line in "4 MB selected" "2 items · to the Trash" "6 MB" "6 files" "Largest in Home"; do
  grep -qxF "$line" <(cut -f2 <<<"$details") || fail "the details screen does not read \"$line\": $details"
done
[ "$(grep -A1 -xF "label	Projects" <<<"$details" | tail -n1)" = "label	2 MB" ] || fail "Projects is not listed at 2 MB: $details"
# Explain on the first card: without a model, the rules explain it where its button stood.
e2e_press_named "Explain Developer caches" "Disk Doctor" || fail "cannot press Explain"
e2e_wait_text "Build files and downloads that Gradle, npm and other tools make again when they need them. 1 item, 2 MB. Safe to move to the Trash." 60 "Disk Doctor" \
  || fail "no explanation on the developer caches card: $e2e_texts"
[ "$(grep -c "^push button	Explain " <<<"$e2e_texts")" = 2 ] || fail "Explain still offered on the explained card: $e2e_texts"
# A pick in the items column opens the folder: the breadcrumb and the chart follow it, and the
# pick's own card offers Show in Files and a question about it.
e2e_click_named "Projects" "Disk Doctor" || fail "no Projects in the items column"
e2e_wait_text "Largest in Projects" 60 "Disk Doctor" || fail "the pick did not open Projects: $e2e_texts"
picked=$(cut -f2 <<<"$e2e_texts")
[ "$(grep -A2 -xF "Largest in Projects" <<<"$picked" | tail -n2 | paste -sd'|')" = "shop|2 MB" ] \
  || fail "the items column of Projects reads: $e2e_texts"
for line in "2 files" "Show" "Ask about this item…"; do
  grep -qxF "$line" <<<"$picked" || fail "the picked folder does not read \"$line\": $e2e_texts"
done
grep -qE "^2 MB · changed .+ ago$" <<<"$picked" || fail "the pick's size and age are not read: $e2e_texts"
# Show in Files hands the picked folder to the file manager.
e2e_click_named "Show" "Disk Doctor" || fail "no Show in Files for the pick"
e2e_until 30 grep -qxF "ShowItems file://$HOME/Projects" "$work/shown" \
  || fail "the file manager was not asked to show Projects: $(cat "$work/shown" 2>&1)"
# The breadcrumb back to Home (the first "Home" is the header's source): the home's chart again.
e2e_click_named "Home" "Disk Doctor" 2 || fail "no Home in the breadcrumb"
e2e_wait_text "Largest in Home" 60 "Disk Doctor" || fail "the breadcrumb did not return to Home: $e2e_texts"
grep -qxF "label	6 files" <<<"$e2e_texts" || fail "the home's chart does not read 6 files: $e2e_texts"
e2e_press_named "Back" "Disk Doctor" || fail "no Back on the details screen"
e2e_wait_text "Show details" 60 "Disk Doctor" || fail "Back did not return to the results: $e2e_texts"

tile_shot() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  "$grab" "$1" $((bx + 48 + 8)) $((by + 96 + 8)) 124 56
}
# The disk tile's header names what Disk Doctor could free ("6 MB to free"); printed in bytes.
to_free() {
  local line
  line=$(grep -E '^label	[0-9.]+ (bytes|KB|MB|GB) to free$' <<<"$e2e_texts" | head -n1 | cut -f2)
  awk '{ n = $1; u = $2; f = (u == "KB") ? 1e3 : (u == "MB") ? 1e6 : (u == "GB") ? 1e9 : 1; printf "%d\n", n * f }' <<<"$line"
}
tile_shot "$work/tile-before.png"
cp "$work/tile-before.png" "$shots/e2e-disk-tile-before.png"
e2e_wait_text "~^label	[0-9.]+ (bytes|KB|MB|GB) to free$" 60 "Quorvelle Bar" \
  || fail "the disk tile does not name what Disk Doctor could free: $e2e_texts"
free_before=$(to_free)
e2e_wait_text "~^label	[0-9.]+$" 10 "Quorvelle Bar" && e2e_wait_text "~^label	(bytes|KB|MB|GB|TB) free$" 10 "Quorvelle Bar" \
  || fail "the disk tile shows no free space: $e2e_texts"
# Three findings of 2 MB each: the project's build folder, pip's cache and the old archive.
[ "$free_before" -ge 5000000 ] || fail "the disk tile reads $free_before bytes to free before the move"

# The move button only opens the review sheet: nothing is in the Trash yet.
xdotool mousemove 960 300
e2e_await_window '^Disk Doctor$' || fail "the Disk Doctor window went away"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool mousemove "$bx_" "$by_" click 1
await_button "$move_y" 100 || fail "no review sheet"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.4
"$grab" "$shots/e2e-disk-doctor-sheet.png" "$px" "$py" "$pw" "$ph"
[ ! -e "$XDG_DATA_HOME/Trash/files/node_modules" ] || fail "moved before the sheet's Move"
xdotool mousemove "$bx_" "$by_" click 1

trash=$XDG_DATA_HOME/Trash
both_trashed() { [ -e "$trash/files/node_modules" ] && [ -e "$trash/files/http" ]; }
e2e_until 60 both_trashed || true
[ -e "$trash/files/node_modules/left-pad/index.js" ] || fail "node_modules is not in the Trash: $(ls -R "$trash" 2>&1)"
# A cache is emptied, not removed: what pip keeps in it goes, its folder stays.
[ -e "$trash/files/http/a/blob" ] || fail "pip's cache is not in the Trash: $(ls -R "$trash" 2>&1)"
[ -d "$XDG_CACHE_HOME/pip" ] && [ ! -e "$XDG_CACHE_HOME/pip/http" ] || fail "pip's cache folder was not emptied"
grep -qx "Path=$project/node_modules" "$trash/info/node_modules.trashinfo" || fail "no .trashinfo for node_modules"
grep -qx "Path=$XDG_CACHE_HOME/pip/http" "$trash/info/http.trashinfo" || fail "no .trashinfo for pip's cache"
[ -e "$project/package.json" ] || fail "package.json went too"
[ ! -e "$project/node_modules" ] || fail "node_modules is still in the project"
[ -e "$HOME/Downloads/setup-old.zip" ] || fail "the unselected archive went too"
# The report: what went to the Trash, how to finish or undo it, and the Trash's own button.
e2e_wait_text "Ready to free 4 MB" 60 "Disk Doctor" || fail "the report does not read what moved: $e2e_texts"
[ "$(grep -A3 -xF "label	Ready to free 4 MB" <<<"$e2e_texts" | cut -f2 | paste -sd'|')" \
  = "Ready to free 4 MB|Empty the Trash to finish. Changed your mind? Use Restore.|Open Trash|Open Trash" ] \
  || fail "the report reads: $e2e_texts"
grep -qxF "push button	Open Trash" <<<"$e2e_texts" && grep -qxF "push button	Done" <<<"$e2e_texts" \
  || fail "the report offers no Open Trash and Done buttons: $e2e_texts"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.6
"$grab" "$shots/e2e-disk-doctor-report.png" "$px" "$py" "$pw" "$ph"

# The disk tile's figure came down by what moved: about 4 MB, the archive's 2 MB left.
tile_shot "$work/tile-after.png"
lowered() { e2e_wait_text "~to free$" 5 "Quorvelle Bar" && [ "$(to_free)" -lt $((free_before - 3000000)) ]; }
e2e_until 60 lowered || fail "the disk tile still reads $(to_free) bytes to free, $free_before before the move: $e2e_texts"
[ "$(to_free)" -ge 1500000 ] || fail "the disk tile reads $(to_free) bytes to free, the archive's 2 MB are left"
tile_shot "$work/tile-after.png"
cp "$work/tile-after.png" "$shots/e2e-disk-tile-after.png"

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
