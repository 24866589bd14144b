#!/usr/bin/env bash
# usage: startup.sh <path to Quorvelle> <path to tray_host>
# Starts the application with a stand-in panel tray on a session bus of its own and checks that it
# came up as a user meets it: its status item registered with the tray, and its bar window made,
# off screen until the pointer reaches the bottom edge, then on screen.
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_session_bus || fail "no session bus"
e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
kill -0 "$app_pid" 2>/dev/null || fail "application exited at start"

# The status item registers with the tray, and its menu names the active profile (an inert line,
# which the tray marks with "~").
e2e_until 20 test -s "$work/items" || fail "the status item did not register with the tray"
item=$(head -n1 "$work/items")
# The menu is published a moment after the item registers: until then the tray finds none.
menu_reads_active() {
  menu_head=$("$tray" menu "$item" 2>/dev/null | head -n1) || true
  [[ "$menu_head" == "~Active: "* ]]
}
menu_head=""
e2e_until 20 menu_reads_active || fail "the status menu starts with '$menu_head'"

# The bar's window exists from the start, unmapped; the bottom edge brings it on screen.
e2e_bar_window || fail "no bar window"
viewable() { e2e_mapped "$bar"; }
viewable && fail "the bar is on screen before the pointer reached the edge"
xdotool mousemove 960 1079
e2e_await_mapped "$bar" 1 30 || fail "the bar did not come on screen at the bottom edge"
xdotool mousemove 960 500
# The libraries only some features use (sounds, the sound server, calendar files, update archives,
# QR codes, digests, other tools' databases, language recognition) are opened at their first use:
# a start-up that uses none of those features has loaded none of them.
for library in libcanberra libpulse libical libarchive libqrencode libcrypto libsqlite3 libcld2; do
  grep -q "/$library\.so" "/proc/$app_pid/maps" && fail "the start-up loaded $library"
done
echo "windows of the application: $(xdotool search --pid "$app_pid" 2>/dev/null | wc -l)"

# A second start hands over and leaves; the first keeps running.
timeout 60 "$app" "pellandrine://clipboard" >"$work/second.log" 2>&1 || { cat "$work/second.log"; fail "second start did not exit 0"; }
# An instance ending on a hand-over would end at once: a moment for that to show.
sleep 0.3
kill -0 "$app_pid" 2>/dev/null || fail "first instance ended after the hand-over"

e2e_stop_app
status=$app_status
[ "$status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "exit status $status after SIGTERM"; }
[ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && fail "socket left behind"
echo "PASS"
