#!/usr/bin/env bash
# usage: screen_notes_editor.sh <path to Quorvelle> <path to e2e_screen_notes_fixture> <path to e2e_screen_grab>
#                               <screenshot folder>
# The Screen Notes editor of the real application on a virtual display: a capture, a click on it adds
# pin 1 whose note takes the typing, a second capture, "PDF…" through the save dialog writes a PDF of
# two pages holding the note, "Copy as Text" puts the review's Markdown on the clipboard, and closing
# asks first because of the pin: Escape (the question's Cancel) keeps the review, "Close Review"
# closes the window.
set -euo pipefail
app=$1
fixture=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/screen-notes-editor-e2e-failed.png
e2e_display compositor
mkdir -p "$shots"

e2e_notes_start "$app" "$fixture"

green() { "$grab" --count-like "$1" "$2" "$3" "$4" 0 200 80 24; }
magenta() { "$grab" --count-like "$1" "$2" "$3" "$4" 200 0 160 24; }
notes_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Screen Notes$' 2>/dev/null | head -n1 || true; }
wait_focus() {
  for _ in $(seq 200); do [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Polled until the hot key's capture is over: the window on screen, then the capture's left side in
# the expected colour inside it, then the window on screen again (held off the screen for a capture
# it shows again only once the capture has ended).
await_capture() {
  local colour=$1 got=0
  for _ in $(seq 200); do
    if [ -n "$(notes_window)" ]; then
      eval "$(xdotool getwindowgeometry --shell "$(notes_window)")"
      # A 20 x 20 box a quarter into the picture, at its middle height, clear of the pin.
      got=$("$colour" $(( X + 16 + (WIDTH - 290 - 32) / 4 )) $(( Y + HEIGHT / 2 + 40 )) 20 20)
      [ "$got" -ge 380 ] && [ -n "$(notes_window)" ] && return 0
    fi
    sleep 0.1
  done
  fail "the capture does not show $colour ($got of 400)"
}

xdotool key --clearmodifiers ctrl+alt+super+n
e2e_await_window '^Screen Notes$' || fail "no Screen Notes window after the hot key"
notes=$win win_x=$px win_y=$py win_w=$pw win_h=$ph
await_capture green
# The main column is the window less the notes column of 290; the picture is centred in it.
main_w=$(( win_w - 290 ))
wait_focus "$notes" || fail "the Screen Notes window never took the keyboard"

# Pin tool: a click in the middle of the picture adds pin 1 and gives its note the keyboard.
pin_x=$(( win_x + main_w / 2 )) pin_y=$(( win_y + win_h / 2 ))
xdotool mousemove $pin_x $pin_y click 1
# The badge (pin colour around its white number) shows once the pin is in the review.
for _ in $(seq 200); do
  [ "$("$grab" --count-like $(( pin_x - 8 )) $(( pin_y - 8 )) 16 16 255 82 61 30)" -ge 60 ] && break
  sleep 0.1
done
[ "$("$grab" --count-like $(( pin_x - 8 )) $(( pin_y - 8 )) 16 16 255 82 61 30)" -ge 60 ] || fail "no pin where the capture was clicked"
xdotool type --delay 20 "Button is misaligned"
"$grab" "$shots/screen-notes-editor-e2e-note.png"

# A second capture, the halves swapped, becomes page 2 of the same review.
touch "$work/swap"
for _ in $(seq 200); do [ "$(green 1860 500 20 20)" = 400 ] && break; sleep 0.1; done
xdotool key --clearmodifiers ctrl+alt+super+n
await_capture magenta
[ "$(notes_window)" = "$notes" ] || fail "the second capture opened another window"

# The Export button ends the toolbar of the main column (16 from its right edge, 10 below the top);
# its menu opens under it, one item 24 high after 5 of padding.
highlight="10 100 214"
# Opens the menu and waits for its dark plate under item $1; sets x and y to the item's centre.
open_export_menu() {
  x=$(( win_x + main_w - 16 - 30 )) y=$(( win_y + 10 + 26 + 2 + 5 + 24 * $1 + 12 ))
  xdotool mousemove $x $(( win_y + 10 + 13 )) click 1
  for _ in $(seq 200); do
    [ "$("$grab" --count-like $(( x + 60 )) $(( y - 4 )) 8 8 38 38 41 12)" -ge 40 ] && break
    sleep 0.1
  done
}
open_export_item() {
  open_export_menu "$1"
  # Over the item until it shows highlighted, then the click: a press during the menu's opening
  # is not taken as a choice.
  xdotool mousemove $x $y
  for _ in $(seq 200); do
    [ "$("$grab" --count-like $(( x + 60 )) $(( y - 4 )) 8 8 $highlight 40)" -ge 40 ] && break
    sleep 0.1
  done
  xdotool click 1
}

# Opens the menu, then moves its highlight down to the item with the arrow keys and chooses it with
# Return.
choose_export_item_by_keys() {
  local item=$1
  open_export_menu "$item"
  # The pointer off the menu, so only the keys move its highlight.
  xdotool mousemove $(( win_x + 40 )) $(( win_y + win_h - 40 ))
  local presses=0
  for _ in $(seq 200); do
    [ "$("$grab" --count-like $(( x + 60 )) $(( y - 4 )) 8 8 $highlight 40)" -ge 40 ] && break
    if [ "$presses" -le "$item" ]; then xdotool key Down; presses=$(( presses + 1 )); fi
    sleep 0.1
  done
  [ "$("$grab" --count-like $(( x + 60 )) $(( y - 4 )) 8 8 $highlight 40)" -ge 40 ] || fail "the keys did not reach item $item of the Export menu"
  xdotool key Return
}

# "PDF…": the save dialog proposes "Screen Review.pdf" in the home folder; the name is replaced by
# another. Only a name, no path: while a path is typed the name field offers matching folders in a
# pop-up list of its own, which stays on screen when Return closes the dialog and then takes the
# keyboard and the clicks meant for the editor's menu.
pdf=$HOME/review.pdf
open_export_item 1
dialog=""
for _ in $(seq 200); do
  dialog=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Save the Review as PDF$' 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no save dialog after PDF…"
# Without a window manager nothing gives a new dialog the keyboard; it is handed over directly.
xdotool windowfocus "$dialog" 2>/dev/null || true
wait_focus "$dialog" || fail "the save dialog never took the keyboard"
"$grab" "$shots/screen-notes-editor-e2e-dialog.png"
xdotool key ctrl+a
xdotool type --delay 10 "$(basename "$pdf")"
xdotool key Return
pages=""
for _ in $(seq 200); do
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/{print $2}' || true)
  [ -n "$pages" ] && break
  sleep 0.1
done
[ "$pages" = 2 ] || fail "the PDF has '${pages}' pages"
pdftotext "$pdf" - | grep -q "Button is misaligned" || fail "the PDF does not hold the note"
grep -q "Could not save the review\|saving the screen review failed" "$work/app.log" && fail "the export failed"

# "Copy as Text": the review's Markdown, as plain text, on the clipboard. Chosen with the keyboard
# (the arrow keys, then Return), so the menu is shown to work without the pointer too.
# Without a window manager nothing gives the window the keyboard back when the dialog goes; a click
# on it would, here it is handed over directly.
xdotool windowfocus "$notes" 2>/dev/null || true
wait_focus "$notes" || fail "the Screen Notes window did not take the keyboard back after the dialog"
choose_export_item_by_keys 2
expected=$(printf '\n## Capture 1\n\n1. Button is misaligned\n\n## Capture 2\n\nNo notes.')
copied=""
for _ in $(seq 200); do
  copied=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$(tail -n +2 <<<"$copied")" = "$expected" ] && break
  sleep 0.1
done
head -n1 <<<"$copied" | grep -q '^# Screen review · ' || fail "the Markdown's title is '$(head -n1 <<<"$copied")'"
[ "$(tail -n +2 <<<"$copied")" = "$expected" ] || fail "the clipboard holds: $copied"

# Closing asks first because of the pin: the question darkens the window, which stays on screen.
box_x=$(( win_x + 16 + (win_w - 290 - 32) / 4 )) box_y=$(( win_y + win_h / 2 + 40 ))
"$fixture" close "$notes"
asked=0
for _ in $(seq 200); do
  if [ -n "$(notes_window)" ] && [ "$(magenta $box_x $box_y 20 20)" -lt 20 ]; then asked=1; break; fi
  sleep 0.1
done
[ "$asked" = 1 ] || fail "closing a review with a pin did not ask"
"$grab" "$shots/screen-notes-editor-e2e-close-question.png"
[ -n "$(notes_window)" ] || fail "the window closed without asking"

# Escape is the question's Cancel: the question goes, the review with its pin stays on screen.
xdotool key Escape
kept=0
for _ in $(seq 200); do
  if [ -n "$(notes_window)" ] && [ "$(magenta $box_x $box_y 20 20)" -ge 380 ]; then kept=1; break; fi
  sleep 0.1
done
[ "$kept" = 1 ] || fail "Cancel did not keep the review"

# Asked again, "Close Review" closes the window. The question's card is centred in the window; its
# destructive button is the one line of red text in the card's middle column.
"$fixture" close "$notes"
asked=0
for _ in $(seq 200); do
  if [ -n "$(notes_window)" ] && [ "$(magenta $box_x $box_y 20 20)" -lt 20 ]; then asked=1; break; fi
  sleep 0.1
done
[ "$asked" = 1 ] || fail "closing again did not ask"
mid_x=$(( win_x + win_w / 2 )) mid_y=$(( win_y + win_h / 2 ))
confirm=$("$grab" --find-band $(( mid_x - 50 )) $(( mid_y - 80 )) 100 200 255 105 97 40 2)
[ -n "$confirm" ] || fail "no Close Review button in the question"
xdotool mousemove $mid_x "${confirm#* }" click 1
for _ in $(seq 200); do [ -z "$(notes_window)" ] && break; sleep 0.1; done
[ -z "$(notes_window)" ] || fail "Close Review did not close the window"

kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
