#!/usr/bin/env bash
# usage: drop.sh <path to Quorvelle> <path to e2e_drag_source>
# Drops text from another program onto the bar of the real application on a virtual display: a
# widget's payload the bar does not hold yet is added and the source is told it was copied (also when
# the source lets go of its data as soon as its drag is over); one it
# already holds, text naming no widget and other text are refused, so the source keeps what it
# dragged, and the profile file is unchanged.
set -euo pipefail
app=$1
source_program=$2

source "$(dirname "$0")/lib.sh"
e2e_begin

# The bar stays out, so the drag needs no edge reveal; the weather services stay unreachable. The
# files also hold what a newer version would write (a kind of setting, keys of a profile and of an
# entry this version does not know) and a history limit typed past the 64-bit range: all of it must
# outlive the start and the saves of the run.
closed='{"kind": "string", "value": "http://127.0.0.1:1"}'
future='"future": {"kind": "quaternion", "value": [0, 0, 0, 1]}, "clipboardLimit": {"kind": "integer", "value": 1e19}'
printf '{"barAlwaysVisible": {"kind": "bool", "value": true}, %s, "welcomeDone": {"kind": "bool", "value": true}, "buddyAdded": {"kind": "bool", "value": true}, "weatherForecastService": %s, "weatherGeocodingService": %s, "weatherAirQualityService": %s}\n' \
  "$future" "$closed" "$closed" "$closed" >"$XDG_CONFIG_HOME/Pellandrine/defaults.json"
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
cat >"$profiles" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Desk", "wallpaper": "sea", "items": [
  {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock", "size": "large"}]}]
JSON
widgets() { grep -o '"widget": *"[A-Za-z]*"' "$profiles" | cut -d'"' -f4 | tr '\n' ' '; }

e2e_display
xdotool mousemove 960 300
e2e_start_app "$app" || fail "no instance socket"

e2e_bar_window shown || fail "the bar is not on screen"
_e2e_bar_settles || fail "the bar did not come to rest: $(e2e_geometry "$bar")"
# The middle of the bar itself (the panel has 96 points of room above it, and the bar is 72 high).
to_x=$((bx + bw / 2)); to_y=$((by + 96 + 36))

# Drags text from the source's window onto the bar (arguments: those of the source); prints the
# source's answer ("copy", "ignore"...).
drop() {
  local out=$work/source.out
  : >"$out"
  "$source_program" "$@" >"$out" 2>"$work/source.log" &
  local pid=$!
  e2e_pids+=("$pid")
  e2e_until 30 grep -q ready "$out" || fail "the drag source did not come up"
  # The drag as a hand makes it: a rest before the press, small steps, a rest before the release.
  xdotool mousemove 160 160
  sleep 0.3
  xdotool mousedown 1
  for i in $(seq 1 20); do
    xdotool mousemove $((160 + (to_x - 160) * i / 20)) $((160 + (to_y - 160) * i / 20))
    sleep 0.05
  done
  sleep 0.5
  xdotool mouseup 1
  e2e_until 60 grep -q result "$out" || true
  wait "$pid" 2>/dev/null || true
  sed -n 's/^result //p' "$out"
}

# A source that lets go of its data as soon as its drag is over, then one that stays.
answer=$(drop --quit-at-once "widget:battery")
battery_added() { case "$(widgets)" in "clock battery " | "battery clock ") ;; *) false ;; esac; }
e2e_until 30 battery_added || fail "a drop of widget:battery (the source was told '$answer'): the profile holds $(widgets)"
# The bar takes a copy: a source that was told "move" would delete what it dragged.
[ "$answer" = copy ] || fail "a drop of widget:battery that was added: the source was told '$answer'"
answer=$(drop "widget:date")
date_added() { [ "$(widgets | wc -w)" = 3 ] && widgets | grep -q date; }
e2e_until 30 date_added \
  || fail "a drop of widget:date (the source was told '$answer'): the profile holds $(widgets)"
[ "$answer" = copy ] || fail "a drop of widget:date that was added: the source was told '$answer'"
after_first=$(cat "$profiles")

for text in "widget:battery" "widget:sundial" "hello"; do
  answer=$(drop "$text")
  # A drop refused changes nothing to wait for: a moment for a wrong change to show.
  sleep 0.3
  [ "$answer" = ignore ] || fail "a drop of '$text' the bar does not add: the source was told '$answer'"
  [ "$(cat "$profiles")" = "$after_first" ] || fail "a drop of '$text' changed the profile file: $(widgets)"
done

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"

grep -q '"wallpaper": "sea"' "$profiles" && grep -q '"size": "large"' "$profiles" \
  || fail "the profile file lost keys of a newer version: $(cat "$profiles")"
settings=$(tr -d ' \n' <"$XDG_CONFIG_HOME/Pellandrine/defaults.json")
case "$settings" in
  *'"future":{"kind":"quaternion","value":[0,0,0,1]}'*) ;;
  *) fail "the settings file lost an entry of a newer version: $settings" ;;
esac
case "$settings" in
  *'"clipboardLimit":{"kind":"integer","value":1e+19}'*) ;;
  *) fail "the settings file changed the hand-edited history limit: $settings" ;;
esac
grep -q 'cannot read setting "future"' "$work/app.log" || fail "the unread setting was not logged"
echo PASS
