#!/usr/bin/env bash
# usage: hostile_files.sh <path to Quorvelle>
# Hostile things in our files' places and on our instance socket must not hang or break the
# application: a FIFO at defaults.json, profiles.json and library.json is moved aside and start-up
# finishes; a later start hands its link over without reading any file; a message with a lying
# count and a hundred idle connections leave the running instance answering a real second start;
# a second start that gets no answer exits non-zero and says so.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  exit 1
}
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
for file in "$defaults" "$profiles" "$library"; do
  for _ in $(seq 50); do [ -p "$file" ] || break; sleep 0.1; done
  [ -p "$file" ] && fail "$file is still the FIFO"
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
XDG_CONFIG_HOME=$second_config timeout 20 "$app" pellandrine://clipboard >"$work/second.log" 2>&1 \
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
timeout 20 "$app" pellandrine://clipboard >"$work/second.log" 2>&1 \
  || fail "a real second start was not heard among idle connections: $(cat "$work/second.log")"
open_sockets=$(find /proc/"$app_pid"/fd -lname 'socket:*' 2>/dev/null | wc -l)
echo "sockets open in the application after the flood: $open_sockets"

# A frozen instance: the second start gives up, says so and exits non-zero.
kill -STOP "$app_pid"
status=0
timeout 20 "$app" pellandrine://clipboard >"$work/frozen.log" 2>&1 || status=$?
kill -CONT "$app_pid"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a second start to a frozen instance exited $status"
grep -q 'did not answer' "$work/frozen.log" || fail "no clear message: $(cat "$work/frozen.log")"

e2e_stop_app
[ "$app_status" = timeout ] && fail "did not end within 10 s of SIGTERM"
[ "$app_status" -eq 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
