#!/usr/bin/env bash
# usage: hostile_files.sh <path to Quorvelle>
# Hostile things in our files' places and on our instance socket must not hang or break the
# application: a FIFO at defaults.json, profiles.json and library.json is moved aside and start-up
# finishes; a later start hands its link over without reading any file; a message with a lying
# count and a hundred idle connections leave the running instance answering a real second start;
# a second start that gets no answer exits non-zero and says so. Without a runtime folder of its
# own, a start refuses a link or another user's folder in the place of its private one with a clear
# message and puts nothing in it; a runtime folder others may write into is passed over.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_display
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
mkdir -p "$(dirname "$library")"
rm -f "$defaults"
for file in "$defaults" "$profiles" "$library"; do mkfifo "$file"; done

# In a session of its own: stopped below, it would otherwise share the script's process group, and
# the kernel hangs up a stopped process whose group is left without a parent outside it (it did,
# once, as another process of the run ended).
e2e_start_app setsid "$app" || fail "no instance socket: start-up hung on a FIFO"
not_fifo() { [ ! -p "$1" ]; }
for file in "$defaults" "$profiles" "$library"; do
  e2e_until 60 not_fifo "$file" || fail "$file is still the FIFO"
  ls "$file".unreadable-* >/dev/null 2>&1 || fail "$file was not moved aside"
done
grep -q 'not a regular file' "$work/app.log" || fail "the FIFOs were not logged"

# A later start hands over before reading any file: a FIFO in its way does not hold it up.
# Its files are in folders of its own (the running instance may save its own defaults.json at any
# time); the instance socket is the same one.
second_config=$work/second-config
mkdir -p "$second_config/Pellandrine"
second_defaults=$second_config/Pellandrine/defaults.json
mkfifo "$second_defaults"
XDG_CONFIG_HOME=$second_config timeout 60 "$app" pellandrine://clipboard >"$work/second.log" 2>&1 \
  || fail "a second start with a FIFO at defaults.json failed: $(cat "$work/second.log")"
[ -p "$second_defaults" ] || fail "the second start touched defaults.json"

# The socket from the outside: a lying count, then a hundred connections that send half a message.
python3 - "$XDG_RUNTIME_DIR/quorvelle.socket" <<'PY' || fail "could not reach the socket"
import socket, struct, sys, time
path = sys.argv[1]
liar = socket.socket(socket.AF_UNIX)
liar.connect(path)
body = struct.pack(">I", 0xFFFFFFFE) + struct.pack(">I", 2) + "a".encode("utf-16-be")
liar.sendall(struct.pack(">I", len(body)) + body)
idle = []
for _ in range(100):
    s = socket.socket(socket.AF_UNIX)
    s.connect(path)
    s.sendall(struct.pack(">I", 64) + b"\0\0")
    idle.append(s)
time.sleep(0.5)
PY
kill -0 "$app_pid" 2>/dev/null || fail "the lying message ended the application"
timeout 60 "$app" pellandrine://clipboard >"$work/second.log" 2>&1 \
  || fail "a real second start was not heard among idle connections: $(cat "$work/second.log")"
# A count for the log only. find fails on a descriptor the application closes while it reads them,
# as it does with the idle connections; under pipefail that ended the script with no word.
open_sockets=$( (find /proc/"$app_pid"/fd -lname 'socket:*' 2>/dev/null || true) | wc -l)
echo "sockets open in the application after the flood: $open_sockets"

# A frozen instance: the second start gives up, says so and exits non-zero. The link is in the
# socket already, so the message must not claim that nothing was handed over.
kill -STOP "$app_pid"
status=0
timeout 60 "$app" pellandrine://clipboard >"$work/frozen.log" 2>&1 || status=$?
kill -CONT "$app_pid"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a second start to a frozen instance exited $status"
grep -q 'did not confirm the hand-over in time; it may still act on it' "$work/frozen.log" \
  || fail "no clear message: $(cat "$work/frozen.log")"
grep -q 'nothing was handed over' "$work/frozen.log" && fail "claims nothing was handed over: $(cat "$work/frozen.log")"

# A termination the main loop takes ends the application in order, with status 0; only a main
# loop that does not take it within the grace is ended by force, and says so.
e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 30 s of SIGTERM"
grep -q 'did not take the termination' "$work/app.log" \
  && fail "the main loop did not take SIGTERM within the grace (exit status $app_status)"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"

# Without the session's runtime folder, the lock and the socket go to quorvelle-<uid> in the
# temporary folder. Something another user put there first is refused, and nothing goes into it.
export TMPDIR=$work/tmp
mkdir -p -m 1777 "$TMPDIR"
ours=$TMPDIR/quorvelle-$(id -u)
mkdir -p "$work/elsewhere"
refused() {
  local status=0
  env -u XDG_RUNTIME_DIR timeout 60 "$app" >"$work/refused.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$1: the start exited $status ($(cat "$work/refused.log"))"
  grep -q "Quorvelle cannot start: $ours $2" "$work/refused.log" || fail "$1: no clear message: $(cat "$work/refused.log")"
}
ln -s "$work/elsewhere" "$ours"
refused "a link in its place" "is a link"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "something was put where the link leads"
rm "$ours"
if [ "$(id -u)" -eq 0 ]; then
  mkdir -m 777 "$ours"
  chown 65534:65534 "$ours"
  refused "another user's folder open to all" "belongs to another user"
  [ -z "$(ls -A "$ours")" ] || fail "something was put in another user's folder"
  rm -rf "$ours"
fi
# A runtime folder others may write into is not used: a private folder of ours is made instead.
mkdir -m 777 "$work/open-run"
XDG_RUNTIME_DIR=$work/open-run "$app" >"$work/app.log" 2>&1 &
app_pid=$!
e2e_until 60 test -S "$ours/quorvelle.socket" || fail "no instance socket in a private folder of its own"
[ "$(stat -c %a "$ours")" = 700 ] || fail "its own folder is $(stat -c %a "$ours")"
[ -z "$(ls -A "$work/open-run")" ] || fail "something was put in the open runtime folder"
# The socket is claimed before the termination handler is in place; stopped that early, the
# application ends by the signal itself.
e2e_bar_window || fail "start-up did not finish"
e2e_stop_app
grep -q 'did not take the termination' "$work/app.log" \
  && fail "the main loop did not take SIGTERM within the grace (exit status $app_status)"
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
