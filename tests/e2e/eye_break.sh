#!/usr/bin/env bash
# usage: eye_break.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The eye break's twenty minutes, walked in the real application with its clocks and timers run
# ten times faster by libfaketime. Checks what the eye-break tile reads: the time to the break and
# no break today; at the twenty minutes the hidden bar comes out by itself with "Look away"; once
# the break's twenty seconds are over the tile counts one today, as does defaults.json.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && mkdir -p "$shots" && "$grab" "$shots/eye-break-e2e-failure.png" || true
  echo "--- application output" >&2; grep -v '^ALSA' "$work/app.log" >&2 || true
  echo "--- read while the bar was out" >&2; cat "$work/seen" >&2 || true
  exit 1
}
e2e_begin
e2e_fake_clock 10 || fail "libfaketime is not installed"

cat >"$XDG_DATA_HOME/Pellandrine/profiles.json" <<'JSON'
[{"id": "11111111-1111-4111-8111-111111111111", "name": "Travel", "trigger": "external", "items": [
  {"id": "d0000000-0000-4000-8000-000000000003", "widget": "eyeBreak"}]}]
JSON
defaults="$XDG_CONFIG_HOME/Pellandrine/defaults.json"
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("value", ""))' "$defaults" "$1"; }

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"

e2e_reveal_bar || fail "the bar did not show at the bottom edge"
e2e_wait_text "until an eye break" 60 "Quorvelle Bar" || fail "the eye-break tile does not read: $e2e_texts"
grep -qE $'label\t1?[0-9]:[0-5][0-9]$' <<<"$e2e_texts" || fail "no time to the break: $e2e_texts"
grep -qx $'label\t0 today' <<<"$e2e_texts" || fail "a break counted before any: $e2e_texts"
xdotool mousemove 960 400
_hidden() { ! e2e_mapped "$bar"; }
e2e_until 60 _hidden || fail "the bar stayed out with the pointer away"

# The break is short at this pace (two seconds): what the bar shows is read all along.
: >"$work/seen"
e2e_watch_texts "$work/seen" "Quorvelle Bar"
e2e_until 300 e2e_mapped "$bar" || fail "the bar did not come out at the eye break"
e2e_until 60 grep -qx $'label\tLook away' "$work/seen" || fail "the tile did not read \"Look away\" in the break"
grep -qx $'label\t20 feet away' "$work/seen" || fail "the break does not say how far to look"
e2e_until 60 test "$(stored eyeBreakCount)" = 1 || fail "the break was not counted in defaults.json: $(cat "$defaults")"
kill "$e2e_watch_pid" 2>/dev/null || true

e2e_reveal_bar || fail "the bar did not show at the bottom edge after the break"
e2e_wait_text "1 today" 60 "Quorvelle Bar" || fail "the tile does not count the break: $e2e_texts"
grep -qx $'label\tuntil an eye break' <<<"$e2e_texts" || fail "the tile does not wait for the next break: $e2e_texts"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
