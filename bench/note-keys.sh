#!/usr/bin/env bash
# How long the quick note holds up the application as a user opens it and moves about in it, for
# notes that were slow to show: a megabyte of short lines, one line of a megabyte, and 8,000 flags.
# Each note is put in the note's file before the application starts; its tile then opens the panel,
# and the main thread's longest hold from the click until the application has settled is the
# opening's. Then keys go in one at a time, each given time to settle (Ctrl+Home, Page Down, Page Up,
# Ctrl+End, a letter, Backspace, Ctrl+Z, Delete, Right, Shift+Ctrl+End, Ctrl+A), and the longest
# hold after each is what that key waited. The holds are read from the answers over the
# single-instance socket (bench/lib/holds.sh). The file must end as the keys leave it.
# Budgets: an opening within 150 ms, each key within 50 ms; the script exits non-zero when one is
# missed, after printing every figure.
# usage: bench/note-keys.sh <path to Quorvelle> [notes, default "lines oneline flags"]
#   bench/under-load.sh 4,5 2 bench/note-keys.sh build/release/bin/Quorvelle
set -euo pipefail
app=$1
notes=${2:-lines oneline flags}
open_budget=150
key_budget=50

source "$(dirname "$0")/lib/cpu.sh"
source "$(dirname "$0")/lib/holds.sh"
source "$(dirname "$0")/lib/budget.sh"
bench_begin
e2e_set_default buddyLevel string '"off"'
# The quick note first, 150 wide, 48 and 8 in.
e2e_profile --no-trigger Keys e quickNote
note=$XDG_DATA_HOME/Pellandrine/QuickNote.txt
mkdir -p "$(dirname "$note")"

make_note() {
  case $1 in
    lines) python3 -c 'import sys; sys.stdout.write("".join("line %07d\n" % i for i in range(80_000)))' ;;
    oneline) python3 -c 'import sys; sys.stdout.write(("word " * 209_715)[:1_048_575])' ;;
    flags) python3 -c 'import sys; sys.stdout.write("\U0001F1E9\U0001F1EA" * 8000)' ;;
  esac
}

# budget <what> <ms> <budget ms>: the main thread's longest hold against its budget.
budget() {
  budget_at_most "$1: the main thread's longest hold" "$2" "$3" " ms"
}

# press <note> <what> <xdotool key arguments>: one key, and the longest hold until it has settled.
press() {
  local kind=$1 what=$2 from
  shift 2
  holds_settle 100 1 60 || true
  from=$(now_ms)
  xdotool key --clearmodifiers "$@"
  sleep 0.3
  holds_settle 100 1 60 || true
  budget "$kind: $what" "$(holds_longest "$from" "$(now_ms)")" "$key_budget"
}

echo "machine load $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in $notes; do
  make_note "$kind" >"$note"
  expected=$work/expected
  bench_start_app "$app"
  holds_begin
  holds_settle 200 2 120 || echo "the application did not settle after its start" >&2
  echo "$kind: $(stat -c %s "$note") bytes; started: $(rss_mb) MB resident"
  xdotool mousemove 960 1079
  e2e_reveal_bar || { echo "the bar did not show" >&2; exit 1; }
  # The tiles rise into the window after it shows: the time for that.
  sleep 2
  holds_settle 200 1 60 || true
  from=$(now_ms)
  xdotool mousemove $((bx + 48 + 8 + 75)) $((by + 96 + 8 + 28)) click 1
  e2e_await_window '^Quorvelle Widget Settings$' || { echo "no quick note panel" >&2; exit 1; }
  e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || echo "the quick note's panel did not take the keyboard" >&2
  sleep 0.5
  holds_settle 100 1 60 || true
  budget "$kind: opening" "$(holds_longest "$from" "$(now_ms)")" "$open_budget"
  press "$kind" "Ctrl+Home" ctrl+Home
  press "$kind" "Page Down" Next
  press "$kind" "Page Down" Next
  press "$kind" "Page Up" Prior
  press "$kind" "Ctrl+End" ctrl+End
  press "$kind" "a letter" x
  press "$kind" "Backspace" BackSpace
  press "$kind" "Ctrl+Z" ctrl+z
  press "$kind" "Ctrl+Home" ctrl+Home
  press "$kind" "Delete" Delete
  press "$kind" "Right" Right
  press "$kind" "Shift+Ctrl+End" shift+ctrl+End
  press "$kind" "Ctrl+A" ctrl+a
  press "$kind" "Right" Right
  # Ctrl+Z took the Backspace back: the note and the letter, less the note's first character (a
  # flag is one).
  make_note "$kind" | python3 -c 'import sys; t = sys.stdin.read(); sys.stdout.write((t[2:] if t.startswith("\U0001F1E9") else t[1:]) + "x")' >"$expected"
  xdotool key Escape
  if e2e_until 30 cmp -s "$note" "$expected"; then
    echo "$kind: the file holds what the keys left, as it should"
  else
    budget_fail "$kind: the file does NOT hold what the keys left ($(stat -c %s "$note") bytes)"
  fi
  echo "$kind: resident $(rss_mb) MB after"
  e2e_stop_app
done
budget_exit
