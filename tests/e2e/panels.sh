#!/usr/bin/env bash
# usage: panels.sh <path to e2e_panels_driver> <screenshot folder>
# Opens a popover, a toast and an edge sensor under Xvfb with the real X11 platform layer and checks
# them from the outside: geometry, window states, click-through margins, focus, timing, a screenshot.
set -euo pipefail
driver=$1
shots=$2

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- driver output" >&2; cat "$work/out" >&2 || true
  echo "--- driver errors" >&2; cat "$work/err" >&2 || true
  exit 1
}
e2e_begin

e2e_display compositor

e2e_start_driver "$driver"

# A click, and the driver's word that it landed where it should: click <x> <y> <line> [times].
# X hands each click to one window only, so once that word came no other window got this click.
click() {
  xdotool mousemove "$1" "$2" click 1
  e2e_driver_await "$3" "${4:-1}"
}
# The popover's window states, as the platform sets them once it is out.
popover_states() {
  local states
  states=$(xprop -id "$popover" _NET_WM_STATE)
  for state in _NET_WM_STATE_STICKY _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_ABOVE; do
    grep -q "$state" <<<"$states" || return 1
  done
}
driver_gone() { ! kill -0 "$driver_pid" 2>/dev/null; }

e2e_driver_await '^ready$'
# A closed panel's window goes and its next opening makes another: the newest the driver told of.
newest() { awk -v kind="^$1-window" '$0 ~ kind {id = $2} END {print id}' "$work/out"; }
popover=$(newest popover)
toast=$(newest toast)

# The popover: centred on the bar, 8 points above it; it takes the focus.
e2e_driver_send popover
e2e_driver_await '^popover-visibility true$'
e2e_await_mapped "$popover" 1 60 || fail "the popover is not on screen"
[ "$(e2e_geometry "$popover")" = "720 692 480 300" ] || fail "popover geometry $(e2e_geometry "$popover")"
e2e_until 60 popover_states || fail "popover lacks a state: $(xprop -id "$popover" _NET_WM_STATE)"
xprop -id "$popover" _NET_WM_DESKTOP | grep -q "= 4294967295" || fail "popover is not on every desktop"
xprop -id "$popover" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_UTILITY" || fail "popover type"
# Motif hints: flags, functions, decorations; decorations 0 is no frame at all.
motif=$(xprop -id "$popover" _MOTIF_WM_HINTS | sed 's/.*= //')
[ "$(echo "$motif" | awk -F', ' '{print $3}')" = "0x0" ] || fail "popover has decorations: $motif"

# The toast: top centre, 6 points below the top; it must not take the focus from the popover.
e2e_driver_send toast
e2e_driver_await '^toast-shown$'
e2e_await_mapped "$toast" 1 60 || fail "the toast is not on screen"
[ "$(e2e_geometry "$toast")" = "750 6 420 90" ] || fail "toast geometry $(e2e_geometry "$toast")"
xprop -id "$toast" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_NOTIFICATION" || fail "toast type"
xprop -id "$toast" _NET_WM_STATE | grep -q "_NET_WM_STATE_STICKY" || fail "toast is not sticky"
e2e_mapped "$popover" || fail "the toast took the focus from the popover"

mkdir -p "$shots"
e2e_driver_send "grab $shots/panels-e2e.png"
e2e_driver_await '^grabbed '
grep -q '^grabbed ok$' "$work/out" || fail "screenshot not saved"

# Clicks. The popover's card takes them, and the popover stays open.
click 960 842 '^(popover-click|below-click 960 842)$'
[ "$(e2e_driver_lines '^popover-click$')" -eq 1 ] || fail "a click on the popover's card did not reach it"
[ "$(e2e_driver_lines '^below-click 960 842$')" -eq 0 ] || fail "a click on the popover's card went through it"
e2e_mapped "$popover" || fail "the popover closed on a click of its own"
# By now the toast has been out through a picture and a click: had it taken the focus, the
# popover would have closed.
[ "$(e2e_driver_lines '^popover-visibility false$')" -eq 0 ] || fail "the toast took the focus from the popover"

# The toast is wholly click-through: the click lands on the window below, which takes the focus, and
# the key popover, having lost it, closes. A click tells of the toast only when the toast was out as
# the display took it: on a loaded machine the toast's 1.4 s can pass between its coming out and the
# click. The driver's record says which came first (a click it told of before the toast's going
# came while the toast was out), and a toast gone first is shown and clicked again.
clicked_through_toast() {
  awk '/^toast-shown$/ { under = 0; gone = 0 }
       /^toast-visibility false$/ { gone = 1 }
       /^below-click 960 30$/ && !gone { under = 1 }
       END { exit !under }' "$work/out"
}
for try in $(seq 10); do
  e2e_driver_send toast
  e2e_driver_await '^toast-shown$' $((try + 1))
  toast=$(newest toast)
  e2e_await_mapped "$toast" 1 60 || fail "the toast is not on screen for the click"
  click 960 30 '^below-click 960 30$' "$try"
  clicked_through_toast && break
done
clicked_through_toast || fail "the toast left before each of $try clicks could be checked"
[ "$(e2e_driver_lines '^below-click 960 30$')" -eq "$try" ] || fail "a click on the toast did not reach the window below"
e2e_driver_await '^popover-visibility false$'
e2e_await_mapped "$popover" 0 60 || fail "the popover is still on screen after losing the focus"

# The popover's transparent margin passes clicks to the window below too.
e2e_driver_send popover
e2e_driver_await '^popover-visibility true$' 2
popover=$(newest popover)
e2e_await_mapped "$popover" 1 60 || fail "the popover is not on screen the second time"
# It closes when it loses the keyboard, so the click waits until it has it: on a loaded machine the
# display can map it, take the click and only then give it the focus.
e2e_until 60 e2e_output_is "$popover" xdotool getwindowfocus || fail "the popover did not take the keyboard the second time"
click 730 700 '^(popover-click|below-click 730 700)$' 2
[ "$(e2e_driver_lines '^below-click 730 700$')" -eq 1 ] || fail "a click on the popover's margin did not reach the window below"
e2e_driver_await '^popover-visibility false$' 2

# The toast leaves 1.4 s after the last one (plus its exit), by itself.
e2e_await_mapped "$toast" 0 60 || fail "the toast is still on screen"

# The edge sensor reports each entry, by event, wherever it is placed; moving within it does not count.
e2e_driver_send "sensor 860 0 200 3"
e2e_driver_await '^sensor-placed$'
# The X server queues each crossing as the pointer moves, so the moves need no pause between them.
xdotool mousemove 500 500
xdotool mousemove 900 1
e2e_driver_await '^sensor-enter 1$'
xdotool mousemove 950 1
xdotool mousemove 900 300
xdotool mousemove 1000 0
e2e_driver_await '^sensor-enter 2$'
e2e_driver_send "sensor 100 500 40 40"
e2e_driver_await '^sensor-placed$' 2
xdotool mousemove 120 520
e2e_driver_await '^sensor-enter 3$'
[ "$(e2e_driver_lines '^sensor-enter')" -eq 3 ] || fail "sensor entries: $(e2e_driver_lines '^sensor-enter')"

e2e_driver_send quit
status=0
e2e_until 60 driver_gone || fail "the driver did not quit"
wait "$driver_pid" || status=$?
driver_pid=""
[ "$status" -eq 0 ] || fail "driver exit status $status"
grep -q "unknown command" "$work/out" && fail "the script sent a command the driver does not know"
echo "PASS (screenshot: $shots/panels-e2e.png)"
