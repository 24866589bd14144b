#!/usr/bin/env bash
# usage: shelf.sh <path to Quorvelle> <path to screen grab> <screenshot folder>
# Copies two texts with xclip on a virtual display, opens the clipboard shelf with its hot key
# (Alt+Super+V), picks the second clip listed with Ctrl+2 and checks that it is on the clipboard.
# Then, as a person at the keyboard: the hot key held down for two seconds at a time toggles the
# shelf once per press; the arrows move the focus among the clips, and a screen reader hears the clip
# with the focus; a search typed right after opening finds its clip; the snippet editor keeps
# Backspace, Return and the arrows and saves on Ctrl+Return; a collection is added with the keys
# alone, from Tab to the "+" chip to Return in its field.
set -euo pipefail
app=$1
grab=$2
shots=$3
mkdir -p "$shots"

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
e2e_accessibility || fail "no accessibility bus"
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
clips() { if [ -f "$library" ]; then grep -c '"kind": ' "$library" || true; else echo 0; fi; }
wait_clips() {
  e2e_until 60 e2e_output_at_least "$1" clips || fail "expected $1 clips, the library holds $(clips)"
}
copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}

# The clipboard watcher and the hot keys start with the start-up's last steps (its trace on).
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"
printf 'the older clip' >"$work/older"
copy -i "$work/older"
wait_clips 1
printf 'the newest clip' >"$work/newest"
copy -i "$work/newest"
wait_clips 2

"$grab" "$work/before-shelf.png" || fail "screenshot before the shelf"
xdotool key --clearmodifiers alt+super+v
shelf_found() {
  found=$(xdotool search --name '^Quorvelle Clipboard$' 2>/dev/null | head -1 || true)
  [ -n "$found" ] && xdotool getwindowgeometry "$found" >/dev/null 2>&1
}
found=""
e2e_until 60 shelf_found || fail "the shelf did not open"
# Once drawn, after its slide, for a person to look at (a window on the screen may not have drawn
# its first frame yet on a busy machine).
e2e_grab_changed "$work/before-shelf.png" "$shots/e2e-shelf-open.png" || fail "the open shelf was never drawn"

# The arrows move the focus along the clips, the newest first, and a screen reader reads the clip
# with the focus as focused, by its text, at each step.
e2e_until 60 e2e_output_is "$found" xdotool getwindowfocus || fail "the shelf did not take the keyboard"
clip_focused() { e2e_output_is "push button	$1" e2e_focused "Quorvelle Clipboard"; }
for step in "Right:the newest clip" "Right:the older clip" "Left:the newest clip"; do
  xdotool key "${step%%:*}"
  e2e_until 30 clip_focused "${step#*:}" \
    || fail "after ${step%%:*} a screen reader hears the focus on \"$(e2e_focused "Quorvelle Clipboard")\", not \"${step#*:}\""
done

# The newest clip is listed first: Ctrl+2 picks the older one.
xdotool key --clearmodifiers ctrl+2
e2e_wait_clipboard 'the older clip' || fail "the clipboard holds '$e2e_clipboard'"
# The pick is confirmed by the "Copied" toast just below the shelf's outline, which lies inside the
# shelf's window: the toast is stacked above the shelf, or the shelf would hide it.
toast_found() {
  toast=$(xdotool search --onlyvisible --name '^Quorvelle Toast$' 2>/dev/null | head -1 || true)
  [ -n "$toast" ]
}
toast=""
e2e_until 30 toast_found || true
[ -n "$toast" ] || fail "no toast confirmed the pick"
"$grab" "$shots/e2e-shelf-toast.png" 500 0 920 500 >/dev/null 2>&1 || true
# xwininfo lists the root's children from the top of the stack down.
stack=$(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}')
toast_at=$(printf '%s\n' "$stack" | grep -n -x "$(printf '0x%x' "$toast")" | cut -d: -f1 || true)
shelf_at=$(printf '%s\n' "$stack" | grep -n -x "$(printf '0x%x' "$found")" | cut -d: -f1 || true)
[ -n "$toast_at" ] && [ -n "$shelf_at" ] || fail "the toast ($toast) or the shelf ($found) is not among the screen's windows"
[ "$toast_at" -lt "$shelf_at" ] || fail "the toast is stacked under the shelf"

# The shelf as the virtual screen shows it now: open or not.
shelf_open() { [ -n "$(xdotool search --onlyvisible --name '^Quorvelle Clipboard$' 2>/dev/null | head -1)" ]; }
shelf_is() { if [ "$1" = open ]; then shelf_open; else ! shelf_open; fi; }
wait_shelf() { e2e_until 60 shelf_is "$1"; }
clipboard_holds() {
  e2e_wait_clipboard "$1" || fail "the clipboard holds '$e2e_clipboard', not '$1'"
}

# Each press toggles once, held as a person holds it (the key repeats meanwhile).
xdotool key --clearmodifiers Escape
wait_shelf closed || fail "Escape left the shelf open"
for expected in open closed open closed; do
  # Held two seconds, then looked at half a second after the release: a repeat that toggled again
  # would show by then. Both are durations: the hold a person gives the key, and the time given
  # for a toggle that must not happen.
  xdotool keydown alt+super+v
  sleep 2
  xdotool keyup v super alt
  sleep 0.5
  wait_shelf "$expected" || fail "after a held press the shelf should be $expected"
done

# Typed right after the hot key, a search reaches the search field; Return copies what it found.
xdotool key --clearmodifiers alt+super+v
wait_shelf open || fail "the shelf did not open for the search"
xdotool type --delay 60 'newest'
# The list filtered as typed, for a person to look at: a duration, nothing to wait for.
sleep 0.5
"$grab" "$shots/e2e-shelf-search.png" >/dev/null 2>&1 || true
xdotool key Return
clipboard_holds 'the newest clip'

# The snippet editor: its Backspace, Return and arrows are its own; Ctrl+Return saves it.
# The shelf's part of the screen, where its editor and popovers open.
shelf_area=(500 0 920 500)
x0=$((960 - 425))
before=$(clips)
"$grab" "$work/shelf-before-snippet.png" "${shelf_area[@]}" || fail "screenshot of the shelf"
xdotool mousemove $((x0 + 683)) 52 click 1
# The editor takes the keyboard as it opens, which is when it is drawn.
e2e_grab_changed "$work/shelf-before-snippet.png" "$shots/e2e-shelf-snippet.png" "${shelf_area[@]}" \
  || fail "the snippet editor did not open"
xdotool type --delay 60 'hello'
xdotool key BackSpace Return Left Right
xdotool type --delay 60 'x'
xdotool key ctrl+Return
clipboard_holds "$(printf 'hell\nx')"
wait_clips $((before + 1))
grep -q '"text": "hell\\nx"' "$library" || fail "the snippet is not in the library"
# The keys before Ctrl+Return were all taken by then: none of them added a clip or closed the shelf.
[ "$(clips)" -eq $((before + 1)) ] || fail "keys in the snippet editor changed the history ($(clips) clips, $before before the snippet)"
shelf_open || fail "keys in the snippet editor closed the shelf"

# A new collection with the keys alone: Tab past the search field to the chips, Right along them
# to "+" (the row's end stays put), Space opens the popover with its field ready, Return adds.
# Escape until it is closed: an editor still open takes the first.
escape_shelf() {
  shelf_open || return 0
  xdotool key --clearmodifiers Escape
  return 1
}
e2e_until 60 escape_shelf || fail "Escape did not close the shelf"
xdotool key --clearmodifiers alt+super+v
wait_shelf open || fail "the shelf did not reopen"
# Keys go where the focus is: on a loaded machine the shelf maps well before it takes the focus.
shelf=$(xdotool search --onlyvisible --name '^Quorvelle Clipboard$' 2>/dev/null | head -1)
e2e_until 60 e2e_output_is "$shelf" xdotool getwindowfocus || fail "the reopened shelf did not take the focus"
# The chips show with the shelf's content, once its slide is over: the shelf has come to rest. Below
# the search field, whose text cursor blinks.
still_area=(500 70 920 430)
shelf_still() {
  "$grab" "$work/still-a.png" "${still_area[@]}" && sleep 0.3 && "$grab" "$work/still-b.png" "${still_area[@]}" \
    && cmp -s "$work/still-a.png" "$work/still-b.png"
}
e2e_until 60 shelf_still || fail "the reopened shelf did not come to rest"
e2e_tab_to "Pinned" "Quorvelle Clipboard" || fail "Tab does not reach the chips: $(e2e_focused "Quorvelle Clipboard")"
xdotool key --delay 80 Right Right Right Right Right Right Right Right Right Right
# The focus ring on "+" and the row scrolled to it, for a person to look at.
e2e_until 60 shelf_still || true
"$grab" "$shots/e2e-shelf-chip-focus.png" "${shelf_area[@]}" || fail "screenshot of the shelf"
# Space opens the popover, whose field takes the keyboard as it opens, which is when it is drawn.
xdotool key space
e2e_grab_changed "$shots/e2e-shelf-chip-focus.png" "$work/shelf-popover.png" "${shelf_area[@]}" \
  || fail "Space on \"+\" opened no popover"
xdotool type --delay 60 'Work'
# The name typed in the field, for a person to look at.
e2e_grab_changed "$work/shelf-popover.png" "$shots/e2e-shelf-new-collection.png" "${shelf_area[@]}" || true
xdotool key Return
e2e_until 60 grep -q '"name": "Work"' "$library" || fail "the collection was not added"
shelf_open || fail "Return in the collection's field closed the shelf"
[ "$(clips)" -eq $((before + 1)) ] || fail "adding the collection changed the clips"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
