#!/usr/bin/env bash
# usage: embedding_tray.sh <path to Quorvelle> <path to e2e_embedding_tray>
# An older tray, which embeds its items' windows, started after the application on a desktop with
# no tray at all: the status item asks it to dock the item's window, without a restart, and the
# bar's menu is then the bar's own, the status menu being in the tray.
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
e2e_bar_window || fail "no bar window"
# The delay asked for, a duration: the tray comes after the application has settled without one.
sleep 5
e2e_start_service "$work/tray.log" ready "$tray" "$work/docked" || fail "the stand-in tray did not start"
e2e_until 60 test -s "$work/docked" || fail "the status item never asked the tray that started late to dock it"
# The only client on this display that could ask is the application; the item's window it asked
# for (Qt may make it anew, and ask again) says how it is to be embedded, as such an item does.
embeddable() {
  local window
  for window in $(cat "$work/docked"); do
    xprop -id "$window" _XEMBED_INFO 2>/dev/null | grep -q '^_XEMBED_INFO(_XEMBED_INFO) = ' && return 0
  done
  return 1
}
e2e_until 30 embeddable || fail "no window docked is an embeddable item: $(cat "$work/docked")"

# With the tray there, the bar's menu is the bar's own.
e2e_reveal_bar || fail "the bar did not come out"
e2e_menu_named "Week" "Quorvelle Bar" || fail "no week tile to right-click"
e2e_menu_choose "Customize Bar…" || fail "no \"Customize Bar…\" in the bar's own menu: $e2e_menu"
grep -qF "Clipboard Shelf" <<<"$e2e_menu" && fail "the bar's menu carries the status menu's commands beside a tray: $e2e_menu"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo PASS
