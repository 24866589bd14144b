#!/usr/bin/env bash
# The memory the application holds at rest: starts it as ./run does on a machine without a display
# (a virtual 1920 x 1080 display, no scene-graph backend chosen, so start-up picks one itself; with
# no GPU device that is the software scene graph), with the default profiles in a new temporary
# home, brings its bar out and back once (or out only, with "shown"), lets it rest and then reads its resident memory from
# /proc: the total (VmRSS) and its anonymous, file-backed and shared parts, and the mappings that
# hold the most of it, summed by file (anonymous memory and the heap by their kind).
# Budget: idle RSS under 100 MB on a machine without a GPU (the script fails when it is missed). BENCH_CPUS="6,7" runs the application
# on those cores only.
# With "clip", another program copies 10 MB of text (lines of words) once the bar is out; the rest
# begins once the history holds it and the bar is hidden again: the memory at rest after a large
# clip, whose reading and saving must leave no more behind than the clip itself.
# With "paste", the bar holds the quick note alone: its panel is opened from its tile, the same
# 10 MB are copied and pasted into it with Ctrl+V (the note keeps what its file may hold, the history
# records the copy), the panel is closed with Escape and the bar hidden before the rest.
# With "windows", the bar holds the quick note too, and every window is opened once and closed with
# Escape, one after another: the quick note's panel (from its tile), the settings, the bar editor,
# the welcome guide, Ask Buddy and the clipboard shelf (through their links, as a second start
# sends them), Disk Doctor and the "Software Update" window (from the status menu, clicked over
# the session bus as a panel does) and Screen Notes (its hot key, a capture of the screen); the
# rest begins once the last is gone and the bar hidden: a closed window must give back what it held.
# usage: bench/idle-memory.sh <path to Quorvelle, e.g. build/release/bin/Quorvelle> [seconds at
#                             rest, default 30] [mappings listed, default 15] [hidden (default) |
#                             shown | clip | paste | windows]
set -euo pipefail
app=$1
seconds=${2:-30}
listed=${3:-15}
bar_state=${4:-hidden}
case "$bar_state" in hidden|shown|clip|paste|windows) ;; *) echo "unknown bar state $bar_state" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)

source "$here/lib/cpu.sh"
source "$here/lib/budget.sh"
e2e_begin
unset QT_QUICK_BACKEND
# Buddy joins the bar at the first launch, as for every user (the walks' homes leave it out).
e2e_set_default buddyAdded bool false
if [ "$bar_state" = paste ] || [ "$bar_state" = windows ]; then e2e_profile Note e quickNote; fi
e2e_display
# The status menu is published on the application's own bus connection.
if [ "$bar_state" = windows ]; then e2e_session_bus || { echo "no session bus" >&2; exit 1; }; fi
bench_start_app "$app"
e2e_bar_window || { echo "the bar was not made" >&2; exit 1; }
bench_show_bar
if [ "$bar_state" = clip ] || [ "$bar_state" = paste ]; then
  library="$XDG_DATA_HOME/Pellandrine/Clipboard/library.json"
  awk 'BEGIN { for (i = 0; n < 10000000; i++) { line = sprintf("line %d of the large clip, words to fill it\n", i)
    n += length(line); printf "%s", line } }' >"$work/large-clip.txt"
  if [ "$bar_state" = paste ]; then
    # The quick note's tile, the bar's only one, after the bar's leading button; its panel is the
    # settings window, which takes the keyboard. A click made while the tile still rises into the
    # bar misses it, and is made again.
    note_panel_opens() {
      xdotool mousemove $((bx + 48 + 8 + 75)) $((by + 96 + 8 + 28)) click 1
      e2e_until 5 _e2e_find_window '^Quorvelle Widget Settings$'
    }
    e2e_until 60 note_panel_opens || { echo "the quick note's panel did not open" >&2; exit 1; }
    e2e_await_window '^Quorvelle Widget Settings$' || { echo "the quick note's panel did not open" >&2; exit 1; }
    e2e_until 60 e2e_output_is "$win" xdotool getwindowfocus || { echo "the quick note did not take the keyboard" >&2; exit 1; }
  fi
  # xclip serves it until the benchmark's display ends.
  xclip -quiet -selection clipboard -i "$work/large-clip.txt" >/dev/null 2>&1 &
  # The clip is in the history once its file has been written with it.
  library_holds_it() { [ "$(stat -c %s "$library" 2>/dev/null || echo 0)" -gt 10000000 ]; }
  e2e_until 60 library_holds_it || { echo "the large clip was not recorded" >&2; exit 1; }
  if [ "$bar_state" = paste ]; then
    xdotool key ctrl+v
    # The note takes what its file may hold.
    note="$XDG_DATA_HOME/Pellandrine/QuickNote.txt"
    e2e_until 240 e2e_output_is 1048576 stat -c %s "$note" || { echo "the paste did not reach the note" >&2; exit 1; }
    panel_gone() { ! _e2e_find_window '^Quorvelle Widget Settings$'; }
    xdotool key Escape
    e2e_until 60 panel_gone || { echo "the quick note's panel did not close" >&2; exit 1; }
  fi
fi
if [ "$bar_state" = windows ]; then
  window_gone() { ! e2e_mapped "$1" && [ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$2" 2>/dev/null || true)" ]; }
  # open_and_close <what> <title> <command ...>: the command opens the window; once it shows (and
  # has taken the keyboard, as each of these windows does) Escape closes it.
  open_and_close() {
    local what=$1 title=$2
    shift 2
    "$@" >/dev/null 2>&1 || true
    e2e_await_window "$title" || { echo "$what did not open" >&2; exit 1; }
    e2e_until 30 e2e_output_is "$win" xdotool getwindowfocus || echo "$what did not take the keyboard" >&2
    xdotool key --clearmodifiers Escape
    e2e_until 60 window_gone "$win" "$title" || { echo "$what did not close on Escape" >&2; exit 1; }
  }
  # The quick note's tile, the bar's first after its leading button; a click made while the tile
  # still rises into the bar misses it, and is made again.
  note_tile() {
    note_click() {
      xdotool mousemove $((bx + 48 + 8 + 75)) $((by + 96 + 8 + 28)) click 1
      e2e_until 5 _e2e_find_window '^Quorvelle Widget Settings$'
    }
    e2e_until 60 note_click
  }
  open_and_close "the quick note's panel" '^Quorvelle Widget Settings$' note_tile
  open_and_close "the settings" '^Quorvelle Settings$' timeout 60 "$app" pellandrine://settings
  open_and_close "the bar editor" '^Quorvelle Widgets$' timeout 60 "$app" pellandrine://customize
  open_and_close "the welcome guide" '^Quorvelle Welcome$' timeout 60 "$app" pellandrine://welcome
  open_and_close "Ask Buddy" '^Quorvelle Ask Buddy$' timeout 60 "$app" pellandrine://assistant
  open_and_close "the shelf" '^Quorvelle Clipboard$' timeout 60 "$app" pellandrine://clipboard
  # menu_click <entry>: the status menu's entry of that label, clicked as a panel clicks it.
  menu_click() {
    local name="" each layout id
    for each in $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
      if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
          --method org.freedesktop.DBus.GetConnectionUnixProcessID "$each" 2>/dev/null | grep -q "uint32 $app_pid,"; then
        name=$each
      fi
    done
    [ -n "$name" ] || return 1
    layout=$(gdbus call --session --dest "$name" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]') || return 1
    id=$(grep -oP "\(\K[0-9]+(?=, \{[^{}]*'label': <'\Q$1\E)" <<<"$layout" | head -n1)
    [ -n "$id" ] || return 1
    gdbus call --session --dest "$name" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- "$id" clicked '<0>' 0
  }
  open_and_close "Disk Doctor" '^Disk Doctor$' e2e_until 60 menu_click "Disk Doctor"
  open_and_close "the update window" '^Software Update$' e2e_until 60 menu_click "Check for Updates"
  open_and_close "Screen Notes" '^Screen Notes$' xdotool key --clearmodifiers ctrl+alt+super+n
  e2e_bar_window
fi
[ "$bar_state" != shown ] && bench_hide_bar
sleep "$seconds"

kill -0 "$app_pid" 2>/dev/null || { echo "the application ended" >&2; exit 1; }
awk -v bar="$bar_state" -v s="$seconds" -v cpus="${BENCH_CPUS:-any}" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
  /^(VmRSS|RssAnon|RssFile|RssShmem|VmHWM):/ {kb[$1] = $2}
  END {
    printf "idle RSS, the bar %s, after %d s at rest: %.1f MB (anonymous %.1f MB, files %.1f MB, shared %.1f MB; peak %.1f MB) [cores %s, load %s]\n",
      bar, s, kb["VmRSS:"] / 1024, kb["RssAnon:"] / 1024, kb["RssFile:"] / 1024, kb["RssShmem:"] / 1024,
      kb["VmHWM:"] / 1024, cpus, load
  }' "/proc/$app_pid/status"
budget_at_most "idle RSS" "$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$app_pid/status")" 100 " MB"

# Rss of each mapping, summed by what it maps: a file by its name, an unnamed mapping by its kind.
# The first lines are kept by reading them all: a reader that stops early ends sort with SIGPIPE,
# which the pipeline's status would report as a failure of the benchmark.
echo "resident memory by mapping (MB):"
awk '
  /^[0-9a-f]+-[0-9a-f]+ / {
    name = $6
    for (i = 7; i <= NF; i++) name = name " " $i
    if (name == "") name = "[anonymous]"
    next
  }
  /^Rss:/ {rss[name] += $2}
  END {for (n in rss) if (rss[n] > 0) printf "%10.1f  %s\n", rss[n] / 1024, n}
' "/proc/$app_pid/smaps" | sort -rn | awk -v n="$listed" 'NR <= n'
grep -c . "/proc/$app_pid/maps" | xargs printf "%s mappings; "
awk '$6 ~ /\.so/ {print $6}' "/proc/$app_pid/maps" | sort -u | wc -l | xargs printf "%s shared libraries loaded\n"
budget_exit
