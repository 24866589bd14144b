#!/usr/bin/env bash
# usage: disk_doctor.sh <path to Quorvelle> <path to tray_host> <path to e2e_screen_grab> <screenshot folder>
# Disk Doctor in the real application on a virtual display, over a home with a project untouched
# for 90 days (node_modules beside package.json), pip's cache and an old archive in Downloads, each
# over 1 MB. "Disk Doctor…" in the status menu opens the window at 620 x 680; Scan finds them; the
# move button opens the review sheet and its Move moves the selected items (the build folder and
# the cache) into the Trash with their .trashinfo; package.json and the archive stay; the bar's disk
# tile shows the lowered figure. Screenshots for a person.
set -euo pipefail
app=$1
tray=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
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
cat >"$XDG_DATA_HOME/Pellandrine/profiles.json" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Travel", "trigger": "external", "items": [
  {"id": "d0000000-0000-4000-8000-000000000001", "widget": "disk"}]}]
JSON
# Buddy stays quiet, so no bubble lies over the bar when the scan is done.
e2e_set_default buddyLevel string '"off"'

e2e_display compositor
e2e_session_bus || fail "no session bus"
"$tray" serve "$work/items" >"$work/tray.log" 2>&1 &
e2e_pids+=($!)
for _ in $(seq 50); do grep -q ready "$work/tray.log" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/tray.log" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"
for _ in $(seq 200); do grep -q . "$work/items" 2>/dev/null && break; sleep 0.1; done
item=$(grep . "$work/items" | tail -n1)
[ -n "$item" ] || fail "the status item did not register with the tray"

clicked=""
for _ in $(seq 100); do
  "$tray" click "$item" "Disk Doctor…" 2>>"$work/tray-clicks.log" && { clicked=1; break; }
  sleep 0.2
done
[ -n "$clicked" ] || fail "cannot click Disk Doctor…: $(tail -n1 "$work/tray-clicks.log")"
e2e_await_window '^Disk Doctor$' || fail "no Disk Doctor window"
[ "${pw}x${ph}" = "620x680" ] || fail "the window is ${pw}x${ph}"

# The accent blue of the main buttons: the lowest band of it at least `minimum` wide (the big
# buttons are 268 wide, the sheet's Move about 140) inside the window.
blue_button() { "$grab" --find-band "$px" "$py" "$pw" "$ph" 10 132 255 30 "$1"; }
# Waits, 20 s at most, for a blue button other than at row `not_y`; sets bx_ and by_.
await_button() {
  local found
  for _ in $(seq 200); do
    found=$(blue_button "${2:-200}")
    if [ -n "$found" ]; then
      read -r bx_ by_ <<<"$found"
      [ "$by_" -lt $(( ${1:-99999} - 20 )) ] || [ "$by_" -gt $(( ${1:-99999} + 20 )) ] && return 0
    fi
    sleep 0.1
  done
  return 1
}

await_button || fail "no Scan button"
scan_y=$by_
"$grab" "$shots/e2e-disk-doctor-start.png" "$px" "$py" "$pw" "$ph"
xdotool mousemove "$bx_" "$by_" click 1

# The results: the move button stands where Scan did not.
await_button "$scan_y" || fail "no results after the scan"
move_y=$by_
sleep 0.6
"$grab" "$shots/e2e-disk-doctor-results.png" "$px" "$py" "$pw" "$ph"

tile_shot() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  "$grab" "$1" $((bx + 48 + 8)) $((by + 96 + 8)) 124 56
}
tile_shot "$work/tile-before.png"
cp "$work/tile-before.png" "$shots/e2e-disk-tile-before.png"

# The move button only opens the review sheet: nothing is in the Trash yet.
xdotool mousemove 960 300
e2e_await_window '^Disk Doctor$' || fail "the Disk Doctor window went away"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool mousemove "$bx_" "$by_" click 1
await_button "$move_y" 100 || fail "no review sheet"
sleep 0.4
"$grab" "$shots/e2e-disk-doctor-sheet.png" "$px" "$py" "$pw" "$ph"
[ ! -e "$XDG_DATA_HOME/Trash/files/node_modules" ] || fail "moved before the sheet's Move"
xdotool mousemove "$bx_" "$by_" click 1

trash=$XDG_DATA_HOME/Trash
for _ in $(seq 200); do
  [ -e "$trash/files/node_modules" ] && [ -e "$trash/files/http" ] && break
  sleep 0.1
done
[ -e "$trash/files/node_modules/left-pad/index.js" ] || fail "node_modules is not in the Trash: $(ls -R "$trash" 2>&1)"
# A cache is emptied, not removed: what pip keeps in it goes, its folder stays.
[ -e "$trash/files/http/a/blob" ] || fail "pip's cache is not in the Trash: $(ls -R "$trash" 2>&1)"
[ -d "$XDG_CACHE_HOME/pip" ] && [ ! -e "$XDG_CACHE_HOME/pip/http" ] || fail "pip's cache folder was not emptied"
grep -qx "Path=$project/node_modules" "$trash/info/node_modules.trashinfo" || fail "no .trashinfo for node_modules"
grep -qx "Path=$XDG_CACHE_HOME/pip/http" "$trash/info/http.trashinfo" || fail "no .trashinfo for pip's cache"
[ -e "$project/package.json" ] || fail "package.json went too"
[ ! -e "$project/node_modules" ] || fail "node_modules is still in the project"
[ -e "$HOME/Downloads/setup-old.zip" ] || fail "the unselected archive went too"
sleep 0.6
"$grab" "$shots/e2e-disk-doctor-report.png" "$px" "$py" "$pw" "$ph"

# The disk tile's figure came down by what moved: its picture changed.
changed=""
for _ in $(seq 100); do
  tile_shot "$work/tile-after.png"
  cmp -s "$work/tile-before.png" "$work/tile-after.png" || { changed=1; break; }
  sleep 0.2
done
cp "$work/tile-after.png" "$shots/e2e-disk-tile-after.png"
[ -n "$changed" ] || fail "the disk tile still shows the figure from before the move"

e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
