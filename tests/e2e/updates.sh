#!/usr/bin/env bash
# usage: updates.sh <path to Quorvelle> <path to tray_host> <path to update_site> <screen grab> <screenshot folder>
#                   <path to update_probe> <path to update_probe_version> <build folder>
# The updater of the real application installed as the README says (`cmake --install <build>
# --prefix ~/.local`), in a prefix that also holds other programs and the user's data, with a
# public key made for this run in the key file beside the program, against a stand-in update site
# on the loopback. A file that does not match its signature, one cut short, a signed archive that
# reaches out of the folder and one whose list of files does so are refused, and everything is left
# as it was; "Install and Relaunch" from the status menu's check swaps in the served release, the
# new program runs with the new library, and every file outside the application's folder is still
# there byte for byte. A site that trickles its feed ends the check at its deadline, in the words
# the Software Update window reads. The served release is a small program and library of the test's own
# (update_probe), laid out as the release's bin/Quorvelle and lib/: code that differs from ours for
# certain, at no cost of a second build of the application.
set -euo pipefail
app=$1
tray=$2
site_program=$3
grab=$4
shots=$5
probe=$6
probe_library=$7
build=$8

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_accessibility || fail "no accessibility bus"
mkdir -p "$shots"

e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

# The user's prefix before the install: another program, another library, a desktop entry, and the
# user's own data of ours (a shortcut script the application only reads).
prefix=$HOME/.local
mkdir -p "$prefix/bin" "$prefix/lib/other" "$prefix/share/applications" "$XDG_DATA_HOME/Pellandrine/Shortcuts"
printf '#!/bin/sh\necho another program\n' >"$prefix/bin/other-tool"
chmod 755 "$prefix/bin/other-tool"
printf 'another library' >"$prefix/lib/other/libother.so.1"
printf '[Desktop Entry]\nName=Other\nExec=other-tool\n' >"$prefix/share/applications/other.desktop"
printf '#!/bin/sh\nexit 0\n' >"$XDG_DATA_HOME/Pellandrine/Shortcuts/Back up notes"
chmod 700 "$XDG_DATA_HOME/Pellandrine/Shortcuts/Back up notes"
# Every file outside the application's folder with its checksum, and every name; of the
# application's own data, which it writes while it runs, the file it only reads (the data's names
# are compared across the update itself, below). The user's desktop entry of ours (and the
# desktop's index of entries) is the install's too, and checked apart.
others() {
  local ours=(-path ./lib/quorvelle -o -path ./share/Pellandrine -o -path ./share/applications/quorvelle.desktop
              -o -path ./share/applications/mimeinfo.cache -o -path ./share/icons)
  (cd "$prefix" && find . \( "${ours[@]}" \) -prune -o -print | LC_ALL=C sort \
    && find . \( "${ours[@]}" \) -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum \
    && sha256sum "./share/Pellandrine/Shortcuts/Back up notes")
}
# The application's folder, every file with its checksum.
ours() { (cd "$tree" && find . -print | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }

# The install rule refuses a folder that holds anything of another's, or that is a link, and copies
# nothing there.
mkdir -p "$work/shared/lib/quorvelle" "$work/elsewhere"
printf 'not ours' >"$work/shared/lib/quorvelle/notes.txt"
cmake --install "$build" --prefix "$work/shared" >"$work/install-shared.log" 2>&1 \
  && fail "the install went into a folder holding another's file"
grep -q "notes.txt" "$work/install-shared.log" || fail "the refused install said: $(cat "$work/install-shared.log")"
[ "$(ls -A "$work/shared/lib/quorvelle")" = notes.txt ] || fail "the refused install copied files"
mkdir -p "$work/linked/lib"
ln -s "$work/elsewhere" "$work/linked/lib/quorvelle"
cmake --install "$build" --prefix "$work/linked" >"$work/install-linked.log" 2>&1 \
  && fail "the install went through a link"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the refused install copied files through the link"

before_install=$(others)
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed: $(cat "$work/install.log")"
[ "$(others)" = "$before_install" ] || fail "the install changed a file outside its folder"
tree=$prefix/lib/quorvelle
copy=$tree/bin/Quorvelle
[ -x "$copy" ] || fail "no program at $copy after the install"
# The installed copy is in the desktop's application menu, started as installed (through XWayland
# on Wayland), and handles pellandrine:// links; nobody types its path.
entry=$XDG_DATA_HOME/applications/quorvelle.desktop
[ -f "$entry" ] || fail "the install wrote no desktop entry"
grep -qx "Exec=$copy -platform xcb %u" "$entry" || fail "the desktop entry starts another program: $(cat "$entry")"
# The icon the entry names is in the prefix's icon theme, scalable and in the usual sizes.
grep -qx 'Icon=quorvelle' "$entry" || fail "the desktop entry names no icon: $(cat "$entry")"
for icon in scalable/apps/quorvelle.svg 16x16/apps/quorvelle.png 48x48/apps/quorvelle.png 256x256/apps/quorvelle.png; do
  [ -s "$prefix/share/icons/hicolor/$icon" ] || fail "the install put no icon $icon in the prefix's theme"
done
grep -q '^NoDisplay=' "$entry" && fail "the desktop entry is hidden from the application menu: $(cat "$entry")"
grep -qx 'MimeType=x-scheme-handler/pellandrine;' "$entry" || fail "the desktop entry handles no links: $(cat "$entry")"
mkdir -p "$work/site"
# The key pair of this run: the private key stays in $work, which goes at the end.
openssl genpkey -algorithm ed25519 -out "$work/signing.pem" 2>/dev/null
openssl pkey -in "$work/signing.pem" -pubout -outform DER | tail -c 32 | base64 -w0 >"$copy.update-key"
installed=$(ours)
kept=$(others)
unchanged() { [ "$(ours)" = "$installed" ] && [ "$(others)" = "$kept" ]; }
# The release: a folder of its own with its list of files, archived as a release is (owned by
# root, compressed).
mkdir -p "$work/release/bin" "$work/release/lib"
cp "$probe" "$work/release/bin/Quorvelle"
cp "$copy.update-key" "$work/release/bin/"
cp "$probe_library" "$work/release/lib/"
printf 'Quorvelle\nbin/Quorvelle\nbin/Quorvelle.update-key\nlib/%s\n' "$(basename "$probe_library")" \
  >"$work/release/.quorvelle-install"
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
logged_more() { e2e_until 60 _logged_more "$@"; } # <pattern> <count before>
_logged_more() { [ "$(grep -c "$1" "$work/app.log" || true)" -gt "$2" ]; }
# Presses "Install and Relaunch", the rightmost button of the bottom row (the window's height
# follows its text, so it is read each time), until the application ends, the condition given
# holds, or 60 s. While the download runs the row is empty, so the presses before it is offered
# press nothing. What the presses did is checked after.
install_and_relaunch() { # [<condition command>...]
  e2e_until 60 _relaunch_pressed "$@" || true
}
_relaunch_pressed() {
  kill -0 "$app_pid" 2>/dev/null || return 0
  [ $# -gt 0 ] && "$@" && return 0
  read -r width height < <(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p') || true
  [ -n "${width:-}" ] && { xdotool mousemove --window "$window" $((width - 80)) $((height - 33)) click 1 2>/dev/null || true; }
  return 1
}
start

# A site that sends its feed a byte a second never lets the idle time run out: the check still
# ends at its deadline, and the window says why, where "Checking for updates…" stood.
feed "$release" "$(sign "$release")"
touch "$work/site/trickle"
check_for_updates
e2e_wait_text "Checking for updates…" || fail "the check did not say it was under way: $e2e_texts"
e2e_wait_text "The update site did not answer in time." 150 || fail "the trickled feed held the check: $e2e_texts"
grep -q "update check: The update site did not answer in time" "$work/app.log" \
  || fail "the failed check was not logged: $(grep -i update "$work/app.log")"
rm "$work/site/trickle"
unchanged || fail "a trickled feed changed the tree"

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
before=$(grep -c "did not download whole" "$work/app.log" || true)
check_for_updates
logged_more "did not download whole" "$before" || fail "the partial download was not refused in its own words"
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
[ -e "$prefix/lib/outside" ] && fail "the refused archive wrote outside the tree"
ls -A "$prefix/lib" | grep -q '^\.quorvelle\.update-' && fail "the refused archive left its folder beside the tree"

# A signed release whose list of files names another program's file: offered, refused when
# installed, and that file is still there.
mkdir -p "$work/listed"
cp -r "$work/release/." "$work/listed/"
printf '../../bin/other-tool\n' >>"$work/listed/.quorvelle-install"
tar -C "$work/listed" --owner=0 --group=0 --numeric-owner -czf "$work/site/listed.tar.gz" .
feed "$work/site/listed.tar.gz" "$(sign "$work/site/listed.tar.gz")"
before=$(grep -c "outside the program" "$work/app.log" || true)
check_for_updates
install_and_relaunch refused
logged_more "outside the program" "$before" || fail "the release whose list reaches out of the folder was not refused"
kill -0 "$app_pid" 2>/dev/null || fail "the application ended after a refused install"
unchanged || fail "the release whose list reaches out changed a file"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status"
unchanged || fail "quitting installed a refused file"
data() { (cd "$XDG_DATA_HOME/Pellandrine" && find . -type f | LC_ALL=C sort); }
data_before=$(data)

# The signed release: the old tree starts again, offers it, and "Install and Relaunch" swaps the
# whole tree and starts the new program.
feed "$release" "$(sign "$release")"
start
check_for_updates
old_pid=$app_pid
downloaded() { [ -n "$(ls -A "$XDG_CACHE_HOME/Pellandrine/updates" 2>/dev/null)" ]; }
e2e_until 60 downloaded || fail "the release was not downloaded"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/e2e-update-available.png" >/dev/null 2>&1 || true
install_and_relaunch
old_ended() { ! kill -0 "$old_pid" 2>/dev/null; }
e2e_until 60 old_ended || fail "the application did not end for the relaunch"
wait "$old_pid" || fail "the application ended with status $? for the relaunch"
app_pid=""
# The new program ran from the tree's place, with the library of the new tree.
e2e_until 60 test -s "$XDG_RUNTIME_DIR/update-probe" || fail "the new program did not run after the relaunch"
[ "$(cat "$XDG_RUNTIME_DIR/update-probe")" = "999.0 $copy" ] \
  || fail "the relaunched program said '$(cat "$XDG_RUNTIME_DIR/update-probe")'"
cmp -s "$copy" "$probe" || fail "bin/Quorvelle is not the release's program"
cmp -s "$tree/lib/$(basename "$probe_library")" "$probe_library" || fail "lib/ does not hold the release's library"
# The folder holds the release and nothing of the old one; beside it, nothing left and nothing lost.
[ "$(cd "$tree" && find . -type f | LC_ALL=C sort)" = "$(cd "$work/release" && find . -type f | LC_ALL=C sort)" ] \
  || fail "the application's folder holds: $(cd "$tree" && find . -type f)"
cmp -s "$tree/.quorvelle-install" "$work/release/.quorvelle-install" || fail "the new folder's list is not the release's"
[ "$(ls -A "$prefix/lib")" = "$(printf 'other\nquorvelle')" ] || fail "beside the folder: $(ls -A "$prefix/lib")"
[ "$(data)" = "$data_before" ] || fail "the update changed the user's data: $(diff <(echo "$data_before") <(data))"
[ "$(others)" = "$kept" ] || fail "the update changed a file outside its folder: $(diff <(echo "$kept") <(others))"
echo "PASS"
