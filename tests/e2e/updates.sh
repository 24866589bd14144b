#!/usr/bin/env bash
# usage: updates.sh <path to Quorvelle> <path to tray_host> <path to update_site> <screen grab> <screenshot folder>
#                   <path to update_probe> <path to update_probe_version>
# The updater of an installed tree of the real application (bin/Quorvelle, lib/ and the marker
# file), carrying a public key made for this run, against a stand-in update site on the loopback.
# A file that does not match its signature, one cut short, and a signed archive that reaches out
# of the tree are refused, and the old tree is left as it was and starts again; "Install and
# Relaunch" swaps in the served tree whole, and the new program runs with the new tree's library.
# The served release is a small program and library of the test's own (update_probe), laid out as
# the release's bin/Quorvelle and lib/: code that differs from ours for certain, at no cost of a
# second build of the application.
set -euo pipefail
app=$1
tray=$2
site_program=$3
grab=$4
shots=$5
probe=$6
probe_library=$7

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_session_bus || fail "no session bus"
mkdir -p "$shots"

e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

# The installed tree, and the key pair of this run: the private key stays in $work, which goes at
# the end. The tree holds a file that the new release no longer has.
tree=$work/install
mkdir -p "$tree/bin" "$tree/lib" "$work/site"
copy=$tree/bin/Quorvelle
cp "$app" "$copy"
printf 'Quorvelle\n' >"$tree/.quorvelle-install"
printf 'the old release\n' >"$tree/lib/old-release.txt"
openssl genpkey -algorithm ed25519 -out "$work/signing.pem" 2>/dev/null
openssl pkey -in "$work/signing.pem" -pubout -outform DER | tail -c 32 | base64 -w0 >"$copy.update-key"
unchanged() {
  cmp -s "$copy" "$app" && [ -f "$tree/lib/old-release.txt" ] && [ ! -e "$tree/lib/$(basename "$probe_library")" ]
}
# The release: a tree of its own, archived as a release is (owned by root, compressed).
mkdir -p "$work/release/bin" "$work/release/lib"
cp "$probe" "$work/release/bin/Quorvelle"
cp "$copy.update-key" "$work/release/bin/"
cp "$probe_library" "$work/release/lib/"
cp "$tree/.quorvelle-install" "$work/release/"
tar -C "$work/release" --owner=0 --group=0 --numeric-owner -czf "$work/site/quorvelle-999.0.tar.gz" .
release=$work/site/quorvelle-999.0.tar.gz
sign() { openssl pkeyutl -sign -rawin -inkey "$work/signing.pem" -in "$1" | base64 -w0; }
feed() { # <file served> <signature> [<length announced>]
  cat >"$work/site/feed.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Quorvelle</title>
<item><title>Quorvelle 999.0</title><sparkle:version>999.0</sparkle:version>
<sparkle:shortVersionString>999.0</sparkle:shortVersionString>
<enclosure url="$address/$(basename "$1")" length="${3:-$(stat -c %s "$1")}" type="application/octet-stream" sparkle:edSignature="$2"/>
</item></channel></rss>
XML
}

e2e_start_service "$work/site.log" ready "$site_program" "$work/site" || fail "the update site did not start"
address=$service_said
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

start() { e2e_start_app_in_tray "$copy"; }
check_for_updates() {
  e2e_tray_click "Check for Updates…"
  e2e_await_window '^Software Update$' || fail "no Software Update window"
  window=$win
}

# Waits until the application's log holds more lines matching the pattern than it did.
logged_more() { # <pattern> <count before>
  for _ in $(seq 200); do
    [ "$(grep -c "$1" "$work/app.log" || true)" -gt "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Presses "Install and Relaunch", the rightmost button of the bottom row (the window's height
# follows its text, so it is read each time), until the application ends, the condition given
# holds, or 100 presses. While the download runs the row is empty, so the presses before it is
# offered press nothing.
install_and_relaunch() { # [<condition command>...]
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    [ $# -gt 0 ] && "$@" && break
    read -r width height < <(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p') || true
    [ -n "${width:-}" ] || { sleep 0.2; continue; }
    xdotool mousemove --window "$window" $((width - 80)) $((height - 33)) click 1 2>/dev/null || true
    sleep 0.2
  done
}
start

# A file whose signature was made over other bytes: nothing is kept, nothing installed.
printf 'other bytes' >"$work/other"
feed "$release" "$(sign "$work/other")"
before=$(grep -c "could not be verified" "$work/app.log" || true)
check_for_updates
logged_more "could not be verified" "$before" || fail "the file signed over other bytes was not refused"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 0.5
"$grab" "$shots/e2e-update-not-verified.png" >/dev/null 2>&1 || true
unchanged || fail "a file that does not match its signature changed the tree"
[ -z "$(ls -A "$XDG_CACHE_HOME/Pellandrine/updates" 2>/dev/null)" ] || fail "the refused file was kept"

# A download cut short: the site ends the file early.
head -c $(($(stat -c %s "$release") / 2)) "$release" >"$work/site/partial.tar.gz"
feed "$work/site/partial.tar.gz" "$(sign "$release")" "$(stat -c %s "$release")"
before=$(grep -c "could not be verified" "$work/app.log" || true)
check_for_updates
logged_more "could not be verified" "$before" || fail "the partial download was not refused"
unchanged || fail "a partial download changed the tree"
[ -z "$(ls -A "$XDG_CACHE_HOME/Pellandrine/updates" 2>/dev/null)" ] || fail "the partial download was kept"

# A signed archive with an entry that climbs out of the tree: offered, but refused when installed,
# and nothing is written beside the tree.
mkdir -p "$work/hostile/bin"
cp -r "$work/release/." "$work/hostile/"
printf 'written outside\n' >"$work/hostile/outside"
tar -C "$work/hostile" --owner=0 --group=0 --numeric-owner -P --transform='s,^\./outside$,../outside,' \
  -czf "$work/site/hostile.tar.gz" .
tar -tzf "$work/site/hostile.tar.gz" 2>/dev/null | grep -x '\.\./outside' >/dev/null || fail "the hostile archive was not made as meant"
feed "$work/site/hostile.tar.gz" "$(sign "$work/site/hostile.tar.gz")"
before=$(grep -c "outside the program" "$work/app.log" || true)
check_for_updates
refused() { [ "$(grep -c "outside the program" "$work/app.log" || true)" -gt "$before" ]; }
install_and_relaunch refused
logged_more "outside the program" "$before" || fail "the archive reaching out of the tree was not refused"
kill -0 "$app_pid" 2>/dev/null || fail "the application ended after a refused install"
unchanged || fail "the refused archive changed the tree"
[ -e "$work/outside" ] && fail "the refused archive wrote outside the tree"
ls -A "$work" | grep -q '^\.install\.update-' && fail "the refused archive left its folder beside the tree"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
unchanged || fail "quitting installed a refused file"

# The signed release: the old tree starts again, offers it, and "Install and Relaunch" swaps the
# whole tree and starts the new program.
feed "$release" "$(sign "$release")"
start
check_for_updates
old_pid=$app_pid
offered=""
for _ in $(seq 200); do
  [ -n "$(ls -A "$XDG_CACHE_HOME/Pellandrine/updates" 2>/dev/null)" ] && { offered=1; break; }
  sleep 0.1
done
[ -n "$offered" ] || fail "the release was not downloaded"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/e2e-update-available.png" >/dev/null 2>&1 || true
install_and_relaunch
for _ in $(seq 200); do kill -0 "$old_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$old_pid" 2>/dev/null && fail "the application did not end for the relaunch"
wait "$old_pid" || fail "the application ended with status $? for the relaunch"
app_pid=""
# The new program ran from the tree's place, with the library of the new tree.
for _ in $(seq 200); do [ -s "$XDG_RUNTIME_DIR/update-probe" ] && break; sleep 0.1; done
[ -s "$XDG_RUNTIME_DIR/update-probe" ] || fail "the new program did not run after the relaunch"
[ "$(cat "$XDG_RUNTIME_DIR/update-probe")" = "999.0 $copy" ] \
  || fail "the relaunched program said '$(cat "$XDG_RUNTIME_DIR/update-probe")'"
cmp -s "$copy" "$probe" || fail "bin/Quorvelle is not the release's program"
cmp -s "$tree/lib/$(basename "$probe_library")" "$probe_library" || fail "lib/ does not hold the release's library"
[ -e "$tree/lib/old-release.txt" ] && fail "a file of the old tree is left in the new one"
[ -f "$tree/.quorvelle-install" ] || fail "the new tree lost its marker"
ls -A "$work" | grep -q '^\.install\.update-' && fail "the old tree was left beside the new one"
echo "PASS"
