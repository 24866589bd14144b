#!/usr/bin/env bash
# usage: hostile.sh <path to Quorvelle> <path to hostile_clipboard_owner> <path to e2e_hot_key_timer>
# Programs on the desktop that hold up whoever reads the clipboard must not freeze the application:
# with no owner, then with each hostile owner holding the clipboard (silent, answering only TARGETS,
# stalling an incremental transfer, and one that takes the clipboard again every 300 ms), the bar's
# hot key (Ctrl+Alt+Super+D) maps the bar and draws its first frame quickly, and once the owner is
# gone a normal copy is recorded. Each case presses the hot key several times: the median press
# maps the bar within the limit (100 ms; the environment's QUORVELLE_HOT_KEY_LIMIT_MS sets another),
# and every press has its first frame drawn within a second. Prints each measured time ("hot key
# to bar: <case> mapped <ms> ms, drawn <ms> ms") and the medians.
set -euo pipefail
app=$1
owner=$2
timer=$3
limit=${QUORVELLE_HOT_KEY_LIMIT_MS:-100}
presses=5

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}
captured() { [ -f "$library" ] && grep -qF "\"text\": \"$1\"" "$library"; }
wait_captured() { e2e_until 60 captured "$1" || fail "\"$1\" was not recorded"; }

# The hot keys and the clipboard watcher start with the start-up's last steps (its trace on).
QT_LOGGING_RULES=quorvelle.startup=true e2e_start_app "$app" || fail "no instance socket"
e2e_bar_window || fail "no bar window"
e2e_until 60 grep -q "launch done" "$work/app.log" || fail "the start-up did not finish"
mapped() { e2e_mapped "$bar"; }
# Shows and hides the bar with its hot key `presses` times, as a person would, and checks the times
# from each press to the bar's window mapped and its first frame drawn: the time a person waits.
# One slow press on a busy machine is no fault, a slow median is.
time_presses() {
  local label=$1 maps=() draws=() shown hidden map drawn
  for _ in $(seq "$presses"); do
    shown=$("$timer" "$bar" show) || fail "$label: the bar did not show (${shown:-no answer})"
    read -r map drawn <<<"$shown"
    echo "hot key to bar: $label mapped $map ms, drawn $drawn ms"
    [ "${drawn%.*}" -lt 1000 ] || fail "$label: the bar took $drawn ms to show"
    maps+=("$map")
    draws+=("$drawn")
    hidden=$("$timer" "$bar" hide) || fail "$label: the bar did not hide (${hidden:-no answer})"
    # A person's pause between two presses: a duration, nothing to wait for.
    sleep 0.3
  done
  local middle=$(((presses + 1) / 2)) mapped_median drawn_median
  mapped_median=$(printf '%s\n' "${maps[@]}" | sort -n | sed -n "${middle}p")
  drawn_median=$(printf '%s\n' "${draws[@]}" | sort -n | sed -n "${middle}p")
  echo "hot key to bar: $label median mapped $mapped_median ms, drawn $drawn_median ms"
  [ "${mapped_median%.*}" -lt "$limit" ] \
    || fail "$label: the median press took $mapped_median ms to show the bar (limit $limit ms)"
}
mapped && fail "the bar is out before the hot key"

# The bar's first showing also sets up its window's drawing (the scene graph, the first glyphs), a
# cost of the start-up's that a loaded machine stretches well past a second and that no clipboard
# owner changes; it is shown once before the cases are timed, so each case times the same thing. A
# first showing that hangs still fails.
first=$("$timer" "$bar" show) || fail "the bar did not show the first time (${first:-no answer})"
echo "hot key to bar: first showing mapped ${first% *} ms, drawn ${first#* } ms"
"$timer" "$bar" hide >/dev/null || fail "the bar did not hide after its first showing"
sleep 0.3

# Without any owner in the way.
time_presses "no owner"

run=0
for mode in silent targets incr "silent --retake 300"; do
  run=$((run + 1))
  # shellcheck disable=SC2086
  "$owner" $mode >"$work/owner-$run.log" 2>&1 &
  owner_pid=$!
  e2e_pids+=("$owner_pid")
  e2e_until 60 grep -q '^owner$' "$work/owner-$run.log" || fail "the $mode owner did not start"
  # The watcher has seen the copy and is reading it (or waiting on the owner) when the key comes:
  # the owner says when it is asked.
  e2e_until 60 grep -q '^asked ' "$work/owner-$run.log" || fail "the watcher never asked the $mode owner"
  time_presses "$mode"
  kill "$owner_pid" 2>/dev/null || true
  wait "$owner_pid" 2>/dev/null || true
  kill -0 "$app_pid" 2>/dev/null || fail "the application ended"
  printf 'after owner %s' "$run" >"$work/after-$run"
  copy -i "$work/after-$run"
  wait_captured "after owner $run"
done

grep -q 'sent nothing for 1000 ms' "$work/app.log" || fail "no skipped copy was logged"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
