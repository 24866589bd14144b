#!/usr/bin/env bash
# usage: screen_notes_editor.sh <path to Quorvelle> <path to e2e_screen_notes_fixture> <path to e2e_screen_grab>
#                               <screenshot folder>
# The Screen Notes editor of the real application on a virtual display: a capture, a click on it adds
# pin 1 whose note takes the typing, the pin dragged to another place, a second capture with a
# highlight drawn on it, "PDF…" through the save dialog writes a PDF of two pages holding the note,
# "Copy as Text" puts the review's Markdown on the clipboard, "Images (PNG)…" writes one picture per
# capture at the screen's size with the pin at its new place and the highlight where it was drawn,
# "Share…" hands a PDF of its own to the file manager, removing the second capture leaves one in
# the notes and in the next share, and closing asks first because of the pin: Escape (the
# question's Cancel) keeps the review, "Close Review" closes the window.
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
e2e_accessibility || fail "no accessibility bus"
# A stand-in file manager records what Share hands over.
e2e_start_file_manager

e2e_notes_start "$app" "$fixture"

green() { "$grab" --count-like "$1" "$2" "$3" "$4" 0 200 80 24; }
magenta() { "$grab" --count-like "$1" "$2" "$3" "$4" 200 0 160 24; }
notes_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Screen Notes$' 2>/dev/null | head -n1 || true; }
wait_focus() { e2e_until 60 e2e_output_is "$1" xdotool getwindowfocus; }

# Polled until the hot key's capture is over: the window on screen, then the capture's left side in
# the expected colour inside it, then the window on screen again (held off the screen for a capture
# it shows again only once the capture has ended).
await_capture() {
  captured_got=0
  e2e_until 60 capture_shows "$1" || fail "the capture does not show $1 ($captured_got of 400)"
}
capture_shows() {
  local colour=$1 X Y WIDTH HEIGHT SCREEN WINDOW
  [ -n "$(notes_window)" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$(notes_window)")"
  # A 20 x 20 box a quarter into the picture, at its middle height, clear of the pin.
  captured_got=$("$colour" $(( X + 16 + (WIDTH - 290 - 32) / 4 )) $(( Y + HEIGHT / 2 + 40 )) 20 20)
  [ "$captured_got" -ge 380 ] && [ -n "$(notes_window)" ]
}

xdotool key --clearmodifiers ctrl+alt+super+n
e2e_await_window '^Screen Notes$' || fail "no Screen Notes window after the hot key"
notes=$win win_x=$px win_y=$py win_w=$pw win_h=$ph
await_capture green
# The main column is the window less the notes column of 290; the picture is centred in it.
main_w=$(( win_w - 290 ))
# The picture: the main column less 16 on each side and the toolbar above (10 + 28 + 10, then 16),
# the 16:9 capture of the 1920 x 1080 screen fitted and centred.
read -r cap_x cap_y cap_w cap_h < <(awk -v x="$win_x" -v y="$win_y" -v w="$win_w" -v h="$win_h" 'BEGIN {
  aw = w - 290 - 32; ah = h - 64 - 16; s = aw / 1920; if (ah / 1080 < s) s = ah / 1080
  cw = 1920 * s; ch = 1080 * s
  printf "%d %d %d %d\n", x + 16 + (aw - cw) / 2, y + 64 + (ah - ch) / 2, cw, ch }')
# A point of the picture, in thousandths of its width and height, on the screen.
on_screen() { echo $(( cap_x + cap_w * $1 / 1000 )) $(( cap_y + cap_h * $2 / 1000 )); }
# Conditions for e2e_until, read afresh on each try: the command prints a number of at least n
# (at_least <n> <command...>), or exactly the text (prints <text> <command...>).
at_least() { local n=$1; shift; [ "$("$@" 2>/dev/null)" -ge "$n" ] 2>/dev/null; }
prints() { local want=$1; shift; [ "$("$@" 2>/dev/null)" = "$want" ]; }
# How many pixels of the 16 x 16 square around a point show the pin's colour.
pin_at() { "$grab" --count-like $(( $1 - 8 )) $(( $2 - 8 )) 16 16 255 82 61 30; }
wait_focus "$notes" || fail "the Screen Notes window never took the keyboard"

# Pin tool: a click in the middle of the picture adds pin 1 and gives its note the keyboard.
pin_x=$(( win_x + main_w / 2 )) pin_y=$(( win_y + win_h / 2 ))
xdotool mousemove $pin_x $pin_y click 1
# The badge (pin colour around its white number) shows once the pin is in the review.
e2e_until 60 at_least 60 pin_at $pin_x $pin_y || fail "no pin where the capture was clicked"
xdotool type --delay 20 "Button is misaligned"
"$grab" "$shots/screen-notes-editor-e2e-note.png"

# The pin dragged by its badge to a quarter across and 300 thousandths down the picture: once moved
# 10 points it follows the pointer, and it stays where it is let go.
read -r to_x to_y < <(on_screen 250 300)
# Where it was put, in thousandths of the picture, for the exported picture below.
put_x=$(( (pin_x - cap_x) * 1000 / cap_w )) put_y=$(( (pin_y - cap_y) * 1000 / cap_h ))
xdotool mousemove $pin_x $pin_y mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $(( pin_x + (to_x - pin_x) * step / 8 )) $(( pin_y + (to_y - pin_y) * step / 8 ))
done
xdotool mouseup 1
e2e_until 60 at_least 60 pin_at $to_x $to_y || fail "the pin is not where it was dropped"
[ "$(pin_at $pin_x $pin_y)" -lt 10 ] || fail "the pin is still where it was"

# A second capture, the halves swapped, becomes page 2 of the same review.
touch "$work/swap"
e2e_until 60 prints 400 green 1860 500 20 20 || fail "the pattern's halves did not swap"
xdotool key --clearmodifiers ctrl+alt+super+n
await_capture magenta
[ "$(notes_window)" = "$notes" ] || fail "the second capture opened another window"
e2e_wait_text "Capture 2 of 2" 60 "Screen Notes" || fail "the counter does not read Capture 2 of 2: $e2e_texts"

# The Highlight tool: a drag over the green half of the second capture draws a highlight there.
e2e_click_named "Highlight" "Screen Notes" || fail "no Highlight tool"
read -r from_x from_y < <(on_screen 600 300)
read -r to_x to_y < <(on_screen 850 600)
xdotool mousemove $from_x $from_y mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $(( from_x + (to_x - from_x) * step / 8 )) $(( from_y + (to_y - from_y) * step / 8 ))
done
xdotool mouseup 1
# Its outline, in the pin's colour, runs along the rectangle's left side.
e2e_until 60 at_least 40 "$grab" --count-like $(( from_x - 3 )) $(( from_y + 20 )) 6 40 255 82 61 40 \
  || fail "no highlight where it was drawn"
"$grab" "$shots/screen-notes-editor-e2e-highlight.png"

# The Export button ends the toolbar of the main column (16 from its right edge, 10 below the top);
# its menu opens under it, one item 24 high after 5 of padding.
highlight="10 100 214"
# Opens the menu and waits for its dark plate under item $1; sets x and y to the item's centre.
open_export_menu() {
  x=$(( win_x + main_w - 16 - 30 )) y=$(( win_y + 10 + 26 + 2 + 5 + 24 * $1 + 12 ))
  xdotool mousemove $x $(( win_y + 10 + 13 )) click 1
  e2e_until 60 at_least 40 "$grab" --count-like $(( x + 60 )) $(( y - 4 )) 8 8 38 38 41 12 \
    || fail "the Export menu did not open"
}
# Whether the menu's item under x and y shows highlighted.
item_highlighted() { at_least 40 "$grab" --count-like $(( x + 60 )) $(( y - 4 )) 8 8 $highlight 40; }
open_export_item() {
  open_export_menu "$1"
  # Over the item until it shows highlighted, then the click: a press during the menu's opening
  # is not taken as a choice.
  xdotool mousemove $x $y
  e2e_until 60 item_highlighted || fail "item $1 of the Export menu did not show highlighted under the pointer"
  xdotool click 1
}

# Opens the menu, then moves its highlight down to the item with the arrow keys and chooses it with
# Return.
choose_export_item_by_keys() {
  local item=$1
  open_export_menu "$item"
  # The pointer off the menu, so only the keys move its highlight.
  xdotool mousemove $(( win_x + 40 )) $(( win_y + win_h - 40 ))
  presses=0
  e2e_until 60 down_reaches "$item" || fail "the keys did not reach item $item of the Export menu"
  xdotool key Return
}
# One Down at each look until the item shows highlighted, no more than it takes to reach it.
down_reaches() {
  item_highlighted && return 0
  if [ "$presses" -le "$1" ]; then xdotool key Down; presses=$(( presses + 1 )); fi
  return 1
}

# "PDF…": the save dialog proposes "Screen Review.pdf" in the home folder; the name is replaced by
# another. Only a name, no path: while a path is typed the name field offers matching folders in a
# pop-up list of its own, which stays on screen when Return closes the dialog and then takes the
# keyboard and the clicks meant for the editor's menu.
pdf=$HOME/review.pdf
open_export_item 1
e2e_until 60 _e2e_find_window '^Save the Review as PDF$' || fail "no save dialog after PDF…"
dialog=$win
# Without a window manager nothing gives a new dialog the keyboard; it is handed over directly.
xdotool windowfocus "$dialog" 2>/dev/null || true
wait_focus "$dialog" || fail "the save dialog never took the keyboard"
"$grab" "$shots/screen-notes-editor-e2e-dialog.png"
xdotool key ctrl+a
xdotool type --delay 10 "$(basename "$pdf")"
xdotool key Return
pdf_pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/{print $2}'; }
e2e_until 60 prints 2 pdf_pages "$pdf" || fail "the PDF has '$(pdf_pages "$pdf")' pages"
pdftotext "$pdf" - | grep "Button is misaligned" >/dev/null || fail "the PDF does not hold the note"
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
markdown_copied() {
  copied=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$(tail -n +2 <<<"$copied")" = "$expected" ]
}
e2e_until 60 markdown_copied || true
head -n1 <<<"$copied" | grep -q '^# Screen review · ' || fail "the Markdown's title is '$(head -n1 <<<"$copied")'"
[ "$(tail -n +2 <<<"$copied")" = "$expected" ] || fail "the clipboard holds: $copied"

# Chooses an item of the Export menu by its name as a person does: the menu opened, the pointer over
# the item until it shows highlighted (a press while the menu is still opening is no choice), then
# the click.
choose_export() {
  e2e_click_named "Export" "Screen Notes" || fail "no Export button"
  e2e_locate_named "$1" "Screen Notes" || fail "no $1 in the Export menu"
  xdotool mousemove $(( nx + nw / 2 )) $(( ny + nh / 2 ))
  e2e_until 60 at_least 8 "$grab" --count-like $(( nx + 2 )) $(( ny + nh / 2 - 2 )) 4 4 $highlight 40 \
    || fail "$1 did not show highlighted under the pointer"
  xdotool click 1
}

# "Images (PNG)…": with two captures the dialog's title names the numbered files; the name typed
# gives "review 1.png" and "review 2.png" in the home folder, and no "review.png".
choose_export "Images (PNG)…"
e2e_await_window '^Each capture is one image: Screen Review 1.png, Screen Review 2.png, and so on.$' \
  || fail "no save dialog naming the numbered images"
dialog=$win
xdotool windowfocus "$dialog" 2>/dev/null || true
wait_focus "$dialog" || fail "the images' save dialog never took the keyboard"
xdotool key ctrl+a
xdotool type --delay 10 "review"
xdotool key Return
e2e_until 60 test -s "$HOME/review 2.png" || fail "no review 2.png: $(ls "$HOME")"
e2e_until 60 prints "" xdotool search --all --onlyvisible --pid "$app_pid" --name '^Each capture' \
  || fail "the images' save dialog stayed"
[ ! -e "$HOME/review.png" ] || fail "the chosen name was written as well as the numbered ones"
# The export ends when the last file is complete: its size is read until it reads.
for n in 1 2; do
  e2e_until 30 prints "1920 1080" "$grab" --size "$HOME/review $n.png" \
    || fail "review $n.png is $("$grab" --size "$HOME/review $n.png") pixels, not the screen's 1920 1080"
done
# How many pixels of a square of an exported picture, centred on a point given in thousandths of
# the picture, are like a colour: in_png <n> <x‰> <y‰> <side> <red> <green> <blue> <tolerance>.
in_png() {
  "$grab" --in "$HOME/review $1.png" --count-like $(( 1920 * $2 / 1000 - $4 / 2 )) $(( 1080 * $3 / 1000 - $4 / 2 )) \
    "$4" "$4" "$5" "$6" "$7" "$8"
}
# Capture 1: the pattern as captured, pin 1 (its badge 46 pixels across at this size) where it was
# dropped and no longer in the middle.
[ "$(in_png 1 100 800 40 0 200 80 24)" = 1600 ] || fail "capture 1's picture does not show the green half"
[ "$(in_png 1 900 800 40 200 0 160 24)" = 1600 ] || fail "capture 1's picture does not show the magenta half"
[ "$(in_png 1 250 300 30 255 82 61 30)" -ge 300 ] || fail "capture 1's picture has no pin where it was dropped"
[ "$(in_png 1 $put_x $put_y 30 255 82 61 30)" -lt 20 ] || fail "capture 1's picture has the pin where it was first put"
# Capture 2: the halves swapped; the highlight's faint fill of the pin's colour over the green inside
# the rectangle, its outline on its left side, and the plain green beside it.
[ "$(in_png 2 100 800 40 200 0 160 24)" = 1600 ] || fail "capture 2's picture does not show the magenta half"
[ "$(in_png 2 725 450 40 31 186 78 14)" -ge 1500 ] || fail "capture 2's picture has no highlight fill where it was drawn"
[ "$(in_png 2 600 450 8 255 82 61 40)" -ge 16 ] || fail "capture 2's picture has no highlight outline where it was drawn"
[ "$(in_png 2 725 750 40 0 200 80 24)" = 1600 ] || fail "capture 2's picture has the highlight beyond where it was drawn"
[ "$(in_png 2 725 450 40 255 82 61 30)" -lt 20 ] || fail "capture 2's picture has a pin"

# "Share…": a PDF of the review in a new folder of the user's alone, shown in the file manager.
shared() {
  local uri
  uri=$(sed -n "${1}s/^ShowItems //p" "$work/shown" 2>/dev/null)
  [ -n "$uri" ] && /usr/bin/python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlparse(sys.argv[1]).path))' "$uri"
}
has_share() { [ -n "$(shared "$1")" ]; }
choose_export "Share…"
e2e_until 60 has_share 1 || fail "the file manager was not asked to show the share: $(cat "$work/shown" 2>&1)"
first_share=$(shared 1)
[ "$(basename "$first_share")" = "Screen Review.pdf" ] || fail "the share is $first_share"
[ "$(stat -c %a "$(dirname "$first_share")")" = 700 ] || fail "the share's folder is open to others"
e2e_until 30 prints 2 pdf_pages "$first_share" || fail "the shared PDF has '$(pdf_pages "$first_share")' pages"
pdftotext "$first_share" - | grep "Button is misaligned" >/dev/null || fail "the shared PDF does not hold the note"

# Removing the current capture (the second, with its highlight): the notes list keeps the first
# capture and its note, the counter reads 1 of 1, and the next share holds one page.
e2e_press_named "Remove this capture and its notes" "Screen Notes" || fail "no remove button"
e2e_wait_text "Capture 1 of 1" 60 "Screen Notes" || fail "the counter does not read Capture 1 of 1: $e2e_texts"
e2e_wait_text "CAPTURE 1" 60 "Screen Notes" || fail "the notes lost capture 1: $e2e_texts"
grep -q "CAPTURE 2" <<<"$e2e_texts" && fail "the notes still list capture 2: $e2e_texts"
[ "$(grep -A1 -xF "label	Notes" <<<"$e2e_texts" | tail -n1)" = "label	1" ] || fail "the note count does not read 1: $e2e_texts"
await_capture green
choose_export "Share…"
e2e_until 60 has_share 2 || fail "the second share was not shown: $(cat "$work/shown" 2>&1)"
second_share=$(shared 2)
[ "$(dirname "$second_share")" != "$(dirname "$first_share")" ] || fail "both shares went into one folder"
e2e_until 30 prints 1 pdf_pages "$second_share" || fail "the share after the removal has '$(pdf_pages "$second_share")' pages"

# Closing asks first because of the pin: the question darkens the window, which stays on screen.
# The first capture is shown again, green where this looks.
box_x=$(( win_x + 16 + (win_w - 290 - 32) / 4 )) box_y=$(( win_y + win_h / 2 + 40 ))
# The question darkens the picture: the window is on the screen and its green is gone.
asking() { [ -n "$(notes_window)" ] && [ "$(green $box_x $box_y 20 20)" -lt 20 ]; }
review_shown() { [ -n "$(notes_window)" ] && [ "$(green $box_x $box_y 20 20)" -ge 380 ]; }
"$fixture" close "$notes"
e2e_until 60 asking || fail "closing a review with a pin did not ask"
"$grab" "$shots/screen-notes-editor-e2e-close-question.png"
[ -n "$(notes_window)" ] || fail "the window closed without asking"

# Escape is the question's Cancel: the question goes, the review with its pin stays on screen.
xdotool key Escape
e2e_until 60 review_shown || fail "Cancel did not keep the review"

# Asked again, "Close Review" closes the window. The question's card is centred in the window; its
# destructive button is the one line of red text in the card's middle column.
"$fixture" close "$notes"
e2e_until 60 asking || fail "closing again did not ask"
mid_x=$(( win_x + win_w / 2 )) mid_y=$(( win_y + win_h / 2 ))
confirm=$("$grab" --find-band $(( mid_x - 50 )) $(( mid_y - 80 )) 100 200 255 105 97 40 2)
[ -n "$confirm" ] || fail "no Close Review button in the question"
xdotool mousemove $mid_x "${confirm#* }" click 1
e2e_until 60 prints "" notes_window || fail "Close Review did not close the window"

kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo "PASS"
