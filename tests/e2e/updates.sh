#!/usr/bin/env bash
# usage: updates.sh <path to Quorvelle> <path to tray_host> <path to update_site> <screen grab> <screenshot folder>
# The updater of a copy of the real application in a temporary folder, carrying a public key made
# for this run, against a stand-in update site on the loopback: "Check for Updates…" offers the
# newer release; a file that does not match its signature leaves the copy as it was, also when
# the application quits; "Install and Relaunch" puts the served bytes in the copy's place, and the
# new program runs.
set -euo pipefail
app=$1
tray=$2
site_program=$3
grab=$4
shots=$5

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
e2e_begin
e2e_display
e2e_session_bus || fail "no session bus"
mkdir -p "$shots"

"$tray" serve "$work/items" >"$work/tray.log" 2>&1 &
e2e_pids+=($!)
for _ in $(seq 50); do grep -q ready "$work/tray.log" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/tray.log" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

# The copy, and the key pair of this run: the private key stays in $work, which goes at the end.
mkdir -p "$work/app" "$work/site"
copy=$work/app/Quorvelle
cp "$app" "$copy"
openssl genpkey -algorithm ed25519 -out "$work/signing.pem" 2>/dev/null
openssl pkey -in "$work/signing.pem" -pubout -outform DER | tail -c 32 | base64 -w0 >"$copy.update-key"
# The release: the same program with bytes of its own at the end, so the replacement shows.
release=$work/site/quorvelle-999.0
{ cat "$app"; printf 'a newer release'; } >"$release"
sign() { openssl pkeyutl -sign -rawin -inkey "$work/signing.pem" -in "$1" | base64 -w0; }
feed() { # <signature>
  cat >"$work/site/feed.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Quorvelle</title>
<item><title>Quorvelle 999.0</title><sparkle:version>999.0</sparkle:version>
<sparkle:shortVersionString>999.0</sparkle:shortVersionString>
<enclosure url="$address/quorvelle-999.0" length="$(stat -c %s "$release")" type="application/octet-stream" sparkle:edSignature="$1"/>
</item></channel></rss>
XML
}

"$site_program" "$work/site" >"$work/site.log" 2>&1 &
e2e_pids+=($!)
for _ in $(seq 50); do grep -q ready "$work/site.log" 2>/dev/null && break; sleep 0.1; done
address=$(sed -n 's/^ready //p' "$work/site.log")
[ -n "$address" ] || fail "the update site did not start"
# The feed's address, and no automatic check to race the menu's.
python3 - "$XDG_CONFIG_HOME/Pellandrine/defaults.json" "$address/feed.xml" <<'PY'
import json, sys
path, feed = sys.argv[1], sys.argv[2]
values = json.load(open(path))
values["updateFeed"] = {"kind": "string", "value": feed}
values["updatesCheckAutomatically"] = {"kind": "bool", "value": False}
json.dump(values, open(path, "w"))
PY

registered() {
  local n
  n=$(grep -c . "$work/items" 2>/dev/null || true)
  echo "${n:-0}"
}
start() {
  local before
  before=$(registered)
  e2e_start_app "$copy" || fail "no instance socket"
  for _ in $(seq 200); do [ "$(registered)" -gt "$before" ] && break; sleep 0.1; done
  [ "$(registered)" -gt "$before" ] || fail "the status item did not register with the tray"
  item=$(grep . "$work/items" | tail -n1)
}
check_for_updates() {
  local clicked=""
  for _ in $(seq 100); do
    "$tray" click "$item" "Check for Updates…" 2>>"$work/tray-clicks.log" && { clicked=1; break; }
    sleep 0.2
  done
  [ -n "$clicked" ] || fail "cannot click Check for Updates…: $(tail -n1 "$work/tray-clicks.log")"
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Software Update$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no Software Update window"
}

# A file whose signature was made over other bytes: nothing is installed, now or at quit.
printf 'other bytes' >"$work/other"
feed "$(sign "$work/other")"
start
check_for_updates
# The refusal is written to the application's log when the file has been checked.
for _ in $(seq 200); do grep -q "could not be verified" "$work/app.log" && break; sleep 0.1; done
grep -q "could not be verified" "$work/app.log" || fail "the refused file was not reported"
sleep 0.5
"$grab" "$shots/e2e-update-not-verified.png" >/dev/null 2>&1 || true
cmp -s "$copy" "$app" || fail "a file that does not match its signature changed the copy"
[ -z "$(ls -A "$XDG_CACHE_HOME/Pellandrine/updates" 2>/dev/null)" ] || fail "the refused file was kept"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
cmp -s "$copy" "$app" || fail "quitting installed a file that does not match its signature"

# The signed release: offered, then installed and started by "Install and Relaunch".
feed "$(sign "$release")"
start
check_for_updates
old_pid=$app_pid
offered=""
for _ in $(seq 200); do
  [ -n "$(ls -A "$XDG_CACHE_HOME/Pellandrine/updates" 2>/dev/null)" ] && { offered=1; break; }
  sleep 0.1
done
[ -n "$offered" ] || fail "the release was not downloaded"
sleep 1
"$grab" "$shots/e2e-update-available.png" >/dev/null 2>&1 || true
# "Install and Relaunch" is the rightmost button of the bottom row; while the check runs the row
# is empty, so clicking there again until the application ends presses it once it is offered (the
# window's height follows its text, so it is read each time).
for _ in $(seq 100); do
  kill -0 "$old_pid" 2>/dev/null || break
  read -r width height < <(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p') || true
  [ -n "${width:-}" ] || { sleep 0.2; continue; }
  xdotool mousemove --window "$window" $((width - 80)) $((height - 33)) click 1 2>/dev/null || true
  sleep 0.2
done
for _ in $(seq 200); do kill -0 "$old_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$old_pid" 2>/dev/null && fail "the application did not end for the relaunch"
wait "$old_pid" || fail "the application ended with status $? for the relaunch"
app_pid=""
cmp -s "$copy" "$release" || fail "the copy does not hold the served bytes"
[ -x "$copy" ] || fail "the new copy cannot be run"
# The new program: a process running the copy, with an instance socket of its own.
new_pid=""
for _ in $(seq 200); do
  for pid in $(pgrep -x Quorvelle 2>/dev/null || true); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$copy" ] && new_pid=$pid
  done
  [ -n "$new_pid" ] && [ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && break
  sleep 0.1
done
[ -n "$new_pid" ] || fail "the new program is not running"
e2e_pids+=("$new_pid")
[ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] || fail "the new program did not claim the instance"
kill -TERM "$new_pid"
for _ in $(seq 100); do kill -0 "$new_pid" 2>/dev/null || break; sleep 0.1; done
echo "PASS"
