#!/usr/bin/env bash
# usage: close_keys.sh <path to Quorvelle> <path to tray_host>
# The ordinary windows of the real application close from the keyboard on a desktop without a
# window manager, where no title bar offers a close button: the settings window, Disk Doctor and
# the "Software Update" message box, each opened from the status menu, go away on Escape and again
# on Ctrl+W (the message box on Return too), and come back when opened again. Quitting afterwards leaks nothing.
set -euo pipefail
app=$1
tray=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_session_bus || fail "no session bus"

e2e_start_tray "$tray" || fail "the stand-in tray did not start: $(cat "$work/tray.log")"

xdotool mousemove 960 400
e2e_start_app_in_tray "$app"

# Opens a window from the status menu (the menu is published a moment after the item registers)
# and waits until it is on screen and has the keyboard. Sets win.
open_from_menu() {
  local entry=$1 title=$2
  e2e_tray_click "$entry"
  e2e_await_window "$title" || fail "no window $title after $entry"
  e2e_until 20 _has_keyboard "$win" || fail "the window $title did not take the keyboard"
}
_has_keyboard() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Presses the keys in the window that has the keyboard and waits until that window is off the
# screen and no window of that name shows.
closes_on() {
  local keys=$1 title=$2
  xdotool key --clearmodifiers "$keys"
  e2e_until 20 _gone "$win" "$title" || fail "$keys did not close $title"
}
_gone() {
  ! e2e_mapped "$1" && [ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$2" 2>/dev/null || true)" ]
}

for keys in Escape ctrl+w; do
  open_from_menu "Settings…" '^Quorvelle Settings$'
  [ "${pw}x${ph}" = "620x460" ] || fail "the settings window is ${pw}x${ph}"
  closes_on "$keys" '^Quorvelle Settings$'

  open_from_menu "Disk Doctor…" '^Disk Doctor$'
  [ "${pw}x${ph}" = "620x680" ] || fail "the Disk Doctor window is ${pw}x${ph}"
  closes_on "$keys" '^Disk Doctor$'
done

# The "Software Update" message box (this build has no update key, so a check answers at once)
# closes on Return as on its OK button, too.
for keys in Escape Return ctrl+w; do
  open_from_menu "Check for Updates…" '^Software Update$'
  closes_on "$keys" '^Software Update$'
done

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
