#!/usr/bin/env bash
# usage: desktop_trays.sh <path to Quorvelle> <path to tray_host>
# The real application on a desktop without a tray, then with one that starts late and restarts,
# read as a screen reader reads it. Without a tray, a right-click on a tile offers the status menu's
# commands after the bar's own, and its "Disk Doctor…" opens that window; Ctrl+, in that window, a
# second start of the program with no arguments, and pellandrine://settings each bring up the
# settings. The stand-in tray, started 5 s after the application, lists the status item and reads
# its menu; started again, it lists the item again; with a tray, the bar's menu is its own again.
# A tray whose panel restarts its watcher before its own part: the item is told to a watcher that
# shows it nowhere, and the bar's menu carries the status menu's commands again.
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(tray "$work/tray.log")
e2e_profile Desk c weekNumber
e2e_display
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# A window of ours on the screen with the keyboard (no window manager here gives it: the window
# takes it itself). Sets win.
await_keyboard() {
  e2e_await_window "$1" || fail "no window $1 $2"
  e2e_until 20 _has_keyboard "$win" || fail "the window $1 did not take the keyboard"
}
_has_keyboard() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
_tray_gone() {
  ! kill -0 "$tray_pid" 2>/dev/null
}
_gone() {
  [ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null || true)" ]
}
# The settings come up, read as a screen reader reads them, and close again on Escape, so that the
# next way in is judged on a closed window.
settings_come_up() {
  await_keyboard '^Quorvelle Settings$' "$1"
  e2e_wait_text "~[^	]*	General$" 60 "Quorvelle Settings" || fail "the settings read no General tab $1: $e2e_texts"
  xdotool key --clearmodifiers Escape
  e2e_until 20 _gone '^Quorvelle Settings$' || fail "Escape did not close the settings"
}

# No tray: the tile's menu carries the status menu's commands, and they work from there.
e2e_reveal_bar || fail "the bar did not come out"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click: $(e2e_read_texts "Quorvelle Bar")"
e2e_menu_choose "Disk Doctor…" || fail "no \"Disk Doctor…\" in the bar's menu without a tray: $e2e_menu"
# An entry's name may carry its hot key after a tab ("Clipboard Shelf	Alt+Super+V").
for entry in "Remove from Bar" "Clipboard Shelf" "Customize Bar…"; do
  awk -F'\t' -v entry="$entry" '$1 == "menu item" && $2 == entry { found = 1 } END { exit !found }' \
    <<<"$e2e_menu" || fail "the bar's menu has no \"$entry\": $e2e_menu"
done
await_keyboard '^Disk Doctor$' "from the bar's menu"
# Ctrl+, in a window of ours.
xdotool key --clearmodifiers ctrl+comma
settings_come_up "after Ctrl+, in Disk Doctor"
# The menu's "Settings…", further down.
e2e_reveal_bar || fail "the bar did not come out again"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Settings…" || fail "no \"Settings…\" in the bar's menu without a tray: $e2e_menu"
for entry in "Welcome Guide…" "Check for Updates…"; do
  grep -qxF "menu item	$entry" <<<"$e2e_menu" || fail "the bar's menu has no \"$entry\": $e2e_menu"
done
settings_come_up "from the bar's menu"
# Started again with nothing to do, from a launcher or the application menu.
timeout 60 "$app" >"$work/second.log" 2>&1 || fail "the second start failed: $(cat "$work/second.log")"
settings_come_up "after a second start"
timeout 60 "$app" "pellandrine://settings" >>"$work/second.log" 2>&1 || fail "the link's start failed: $(cat "$work/second.log")"
settings_come_up "after pellandrine://settings"
# Quit from the bar's menu too.
e2e_reveal_bar || fail "the bar did not come out for Quit"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Quit Quorvelle" || fail "no \"Quit Quorvelle\" in the bar's menu without a tray: $e2e_menu"
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
e2e_until 60 app_ended || fail "Quit Quorvelle in the bar's menu did not end the application"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Quit"

# A tray that starts 5 s after the application, once its bar is up: the item joins it.
items() { grep -c . "$work/items" 2>/dev/null || echo 0; }
e2e_start_app "$app" || fail "no instance socket on the second run"
e2e_bar_window || fail "no bar window on the second run"
# The delay asked for, a duration: the tray comes after the application has settled without one.
sleep 5
e2e_start_tray "$tray" || fail "the stand-in tray did not start"
tray_pid=${e2e_pids[-1]}
e2e_until 60 e2e_output_at_least 1 items || fail "the status item never joined the tray that started late"
item=$(grep . "$work/items" | tail -n1)
_menu_has_settings() { "$tray" menu "$item" 2>>"$work/tray.log" | grep -qxF "Settings…	Control+,"; }
e2e_until 60 _menu_has_settings || fail "the late tray cannot read the status menu: $("$tray" menu "$item" 2>&1)"

# The tray quits and starts again: the item joins it again, and its menu is read there.
kill "$tray_pid"
e2e_until 30 _tray_gone || fail "the stand-in tray did not quit"
e2e_start_tray "$tray" || fail "the stand-in tray did not start again"
tray_pid=${e2e_pids[-1]}
e2e_until 60 e2e_output_at_least 2 items || fail "the status item did not join the tray that came back"
item=$(grep . "$work/items" | tail -n1)
e2e_until 60 _menu_has_settings || fail "the tray that came back cannot read the status menu"

# With a tray, the bar's menu is the bar's own: the status menu is in the tray.
e2e_reveal_bar || fail "the bar did not come out with a tray"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Customize Bar…" || fail "no \"Customize Bar…\" in the bar's own menu: $e2e_menu"
grep -qF "Clipboard Shelf" <<<"$e2e_menu" && fail "the bar's menu carries the status menu's commands beside a tray: $e2e_menu"
e2e_await_window '^Quorvelle Widgets$' || fail "\"Customize Bar…\" in the bar's own menu opened no gallery"
e2e_tray_click "Quit Quorvelle"
e2e_until 60 app_ended || fail "Quit Quorvelle in the tray did not end the application"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Quit in the tray"

# A third run in a tray: the panel restarts its watcher before its own part. The item is told to
# the new watcher, which shows it nowhere, so the bar's menu carries the status menu's commands.
e2e_start_app_in_tray "$app"
e2e_bar_window || fail "no bar window on the third run"
kill "$tray_pid"
e2e_until 30 _tray_gone || fail "the stand-in tray did not quit before its restart"
"$tray" serve-without-host "$work/items" >>"$work/tray.log" 2>&1 &
tray_pid=$!
e2e_pids+=("$tray_pid")
e2e_until 60 e2e_output_at_least 4 items || fail "the status item was not told to the watcher without a panel"
e2e_reveal_bar || fail "the bar did not come out beside a watcher without a panel"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Settings…" || fail "no \"Settings…\" in the bar's menu beside a watcher without a panel: $e2e_menu"
settings_come_up "from the bar's menu beside a watcher without a panel"

e2e_reveal_bar || fail "the bar did not come out for Quit"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Quit Quorvelle" || fail "no \"Quit Quorvelle\" in the bar's menu beside a watcher without a panel: $e2e_menu"
e2e_until 60 app_ended || fail "Quit Quorvelle in the bar's menu did not end the application"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Quit beside a watcher without a panel"
echo PASS
