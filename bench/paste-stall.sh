#!/usr/bin/env bash
# How long a paste of 10 MB of short lines holds up the application, field by field, as the user
# pastes: the application on a virtual display with a temporary home, xclip owning the clipboard
# with the text, a field opened and given the keyboard the way the user does it, and Ctrl+V. The
# main thread's holds are read from its answers over its single-instance socket (bench/lib/holds.sh)
# from the key until the application has settled; then keys are typed into the field, one every
# 150 ms, and the longest hold meanwhile is what a key waits at most. The resident memory before
# the paste and after the keys. The quick note's file must then hold exactly the paste's first
# bytes up to its megabyte, less those the backspaces took, and the words typed.
# Budgets: no hold of the paste over 1 s in any field, and no key after it in the quick note held
# over 50 ms; the script exits non-zero when one is missed (or the note's file is not as it should
# be), after printing every figure.
# Fields: the quick note (its tile's panel), Ask Buddy (opened by its link), and the translate
# panel's field when the stand-in translation service of the tests (tests/e2e/TranslationService.cpp,
# built by the dev preset) is given.
# With "default" last, the application is left to Qt's own choice of renderer rather than the
# software one the walks set (on a display without OpenGL, such as Xvfb, Qt chooses that one too).
# usage: bench/paste-stall.sh <path to Quorvelle> [path to e2e_translation_service] [fields, default
#        "note buddy translate"] [software|default]
#   bench/under-load.sh 4,5 2 bench/paste-stall.sh build/release/bin/Quorvelle build/dev/tests/e2e/e2e_translation_service
set -euo pipefail
app=$1
service=${2:-}
fields=${3:-note buddy translate}
renderer=${4:-software}
chosen() { [[ " $fields " == *" $1 "* ]]; }

source "$(dirname "$0")/lib/cpu.sh"
source "$(dirname "$0")/lib/holds.sh"
source "$(dirname "$0")/lib/budget.sh"
bench_begin
[ "$renderer" = default ] && unset QT_QUICK_BACKEND
e2e_set_default buddyLevel string '"off"'
if [ -n "$service" ]; then
  e2e_start_service "$work/service" url "$service" || { echo "the stand-in service did not start" >&2; exit 1; }
  e2e_set_default translationService string "\"${service_said//\//\\/}\""
fi
# The quick note first, 150 wide, then the translate tile, 64 wide, 8 apart, 48 and 8 in.
e2e_profile --no-trigger Paste e quickNote translate
note=$XDG_DATA_HOME/Pellandrine/QuickNote.txt
python3 -c 'import sys; sys.stdout.write("".join("line %07d\n" % i for i in range(800_000)))' >"$work/lines"
echo "paste: $(stat -c %s "$work/lines") bytes of short lines; machine load $(cut -d' ' -f1-3 /proc/loadavg)"

bench_start_app "$app"
holds_begin
holds_settle 200 2 120 || echo "the application did not settle after its start" >&2
echo "started: $(rss_mb) MB resident"

# The bar out, its tiles at rest.
reveal() {
  xdotool mousemove 960 1079
  e2e_reveal_bar || { echo "the bar did not show" >&2; exit 1; }
  # The tiles rise into the window after it shows: the time for that.
  sleep 2
}

# measure <field>: the paste into the field that has the keyboard, then the keys; prints the figures.
measure() {
  local field=$1 before start end typed_from typed_to
  xclip -selection clipboard "$work/lines"
  # The clipboard history takes the copy in too, on its workers: the memory before the paste is
  # counted once it has (its library file holds the clip), so what the paste takes is its own.
  e2e_until 60 bash -c "[ \$(stat -c %s '$XDG_DATA_HOME/Pellandrine/Clipboard/library.json' 2>/dev/null || echo 0) -gt 10000000 ]" || true
  holds_settle 200 1 120 || true
  before=$(rss_mb)
  start=$(now_ms)
  xdotool key --clearmodifiers ctrl+v
  # The paste's own work may begin a moment after the key: at least five seconds are watched.
  sleep 5
  holds_settle 200 2 600 || echo "$field: still busy after ten minutes" >&2
  end=$(holds_last_answer)
  typed_from=$(now_ms)
  xdotool key --delay 150 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 150 "typed after"
  holds_settle 200 1 120 || true
  typed_to=$(now_ms)
  pasted_hold=$(holds_longest "$start" "$end")
  key_hold=$(holds_longest "$typed_from" "$typed_to")
  echo "$field: paste held the main thread $pasted_hold ms at most [holds of 100 ms or more:" \
    "$(holds_at_least 100 "$start" "$end")]; a key then waited $key_hold ms at most;" \
    "resident $before MB before, $(rss_mb) MB after"
  budget_at_most "$field: the paste's longest hold of the main thread" "$pasted_hold" 1000 " ms"
}

# The quick note: its tile opens its panel, whose editor has the keyboard.
if chosen note; then
  reveal
  xdotool mousemove $((bx + 48 + 8 + 75)) $((by + 96 + 8 + 28)) click 1
  e2e_await_window '^Quorvelle Widget Settings$' || { echo "no quick note panel" >&2; exit 1; }
  e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || echo "the quick note's panel did not take the keyboard" >&2
  measure "quick note"
  budget_at_most "quick note: the longest wait of a key after the paste" "$key_hold" 50 " ms"
  e2e_until 60 e2e_output_is $((1048576 - 1)) stat -c %s "$note" || true
  if cmp -s "$note" <(head -c $((1048576 - 12)) "$work/lines"; printf 'typed after'); then
    echo "quick note: the file holds the paste's first $((1048576 - 12)) bytes and the words typed, as it should"
  else
    budget_fail "quick note: the file does NOT hold the paste's first bytes and the words typed ($(stat -c %s "$note") bytes)"
  fi
  xdotool key Escape
  e2e_until 60 bash -c "! xdotool search --all --onlyvisible --pid $app_pid --name '^Quorvelle Widget Settings\$' >/dev/null" || true
fi

# Ask Buddy: opened by its link, handed over by a second start; its field has the keyboard.
if chosen buddy; then
  "$app" pellandrine://assistant >/dev/null 2>&1 || true
  e2e_await_window '^Quorvelle Ask Buddy$' || { echo "no Ask Buddy panel" >&2; exit 1; }
  e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || echo "Ask Buddy did not take the keyboard" >&2
  measure "Ask Buddy"
  xdotool key Escape
fi

if [ -n "$service" ] && chosen translate; then
  reveal
  xdotool mousemove $((bx + bw - 48 - 8 - 32)) $((by + 96 + 8 + 28)) click 1
  e2e_await_window '^Quorvelle Translate$' || { echo "no translate panel" >&2; exit 1; }
  e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || echo "the translate panel did not take the keyboard" >&2
  measure "translate"
  xdotool key Escape
fi
e2e_stop_app
budget_exit
