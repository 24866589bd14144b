#!/usr/bin/env bash
# usage: hostile_sizes.sh <path to Quorvelle>
# Huge values and endless files in our files' places must not freeze the application, each start
# on a data folder of its own: a profile of 2,000 entries beside a 1 MB bookmark address, a 1 MB
# to-do title, snippet and habit name and a quick note whose first line is 1 MB; then a FIFO, a
# link to /dev/zero and a 50 MB note at QuickNote.txt. Each time the bar comes out and the instance
# answers on its socket the whole time its tiles load, its main thread working less than a second
# for any answer (QUORVELLE_ANSWER_LIMIT_MS sets another limit); what could not be read is set
# aside and logged, the huge values are still on disk at the end, and SIGTERM ends the
# application. Prints the slowest answer of each start and the main thread's work for it.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; head -c 20000 "$work/app.log" >&2 || true
  exit 1
}
e2e_begin
e2e_display

limit=${QUORVELLE_ANSWER_LIMIT_MS:-1000}
data=$XDG_DATA_HOME/Pellandrine

# Asks the running instance for its receipt every 0.2 s for 3 s (a message of no arguments, which
# asks nothing of it); prints the slowest answer and the most CPU time the main thread spent while
# an answer was awaited, in milliseconds. The receipt is written on the main thread, so a stall there shows as
# a late answer. What the main thread did meanwhile is the stall's own measure: on a machine whose
# cores are busy with other work, an answer also waits for a core, and that wait is not ours
# (budgets are the benchmarks' to check, on the release build). A main thread blocked on a read
# that never ends gives no answer at all within 30 s.
slowest_answer() {
  python3 - "$XDG_RUNTIME_DIR/quorvelle.socket" "$app_pid" <<'PY'
import os, socket, struct, sys, time
tick = os.sysconf("SC_CLK_TCK")
def main_thread_cpu():
    # utime and stime of the main thread, after the command's name (which may hold spaces).
    with open(f"/proc/{sys.argv[2]}/task/{sys.argv[2]}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick
slowest, work = 0.0, 0.0
end = time.monotonic() + 3
while time.monotonic() < end:
    s = socket.socket(socket.AF_UNIX)
    s.settimeout(30)
    started, cpu = time.monotonic(), main_thread_cpu()
    s.connect(sys.argv[1])
    body = struct.pack(">I", 0)
    s.sendall(struct.pack(">I", len(body)) + body)
    s.recv(1)
    slowest = max(slowest, time.monotonic() - started)
    work = max(work, main_thread_cpu() - cpu)
    s.close()
    time.sleep(0.2)
print(int(slowest * 1000), int(work * 1000))
PY
}

# hostile_start <label>: starts the application on the files laid out, brings the bar out, and
# checks the answers and the stop.
hostile_start() {
  : >"$work/app.log"
  e2e_start_app setsid "$app" || fail "$1: no instance socket"
  e2e_reveal_bar || fail "$1: the bar did not come out"
  local slowest worked
  read -r slowest worked < <(slowest_answer) && [ -n "$worked" ] || fail "$1: the instance did not answer"
  echo "slowest answer with $1: $slowest ms; the main thread worked at most $worked ms for an answer"
  [ "$worked" -lt "$limit" ] || fail "$1: the instance's main thread worked $worked ms before answering"
  # Taken by the main loop, the termination ends it in order with status 0; only a main loop
  # that does not take it within the grace is ended by force, and says so.
  e2e_stop_app
  [ "$app_status" = timeout ] && fail "$1: did not end within 30 s of SIGTERM"
  grep -q 'did not take the termination' "$work/app.log" \
    && fail "$1: the main loop did not take SIGTERM within the grace (exit status $app_status)"
  [ "$app_status" -eq 0 ] || fail "$1: exit status $app_status after SIGTERM"
}

# A fresh data folder for the next start (the defaults e2e_begin wrote stay).
fresh_data() {
  rm -rf "$data"
  mkdir -p "$data"
}

fresh_data
# The files of the first start, each with its huge value (written by Python: a shell loop over
# 2,000 entries takes longer than the run).
python3 - "$data" <<'PY'
import json, sys
data = sys.argv[1]
def uuid(n): return "%08d-1111-4111-8111-111111111111" % n
def big(letter): return letter * 1_000_000
kinds = ["clock", "quickNote", "bookmarks", "todo", "snippets", "habits", "date", "cpu", "memory", "tally", "week", "uptime"]
items = [{"id": uuid(i), "widget": kinds[i % len(kinds)]} for i in range(2000)]
files = {
    "profiles.json": [{"id": uuid(99999999), "name": "Mine", "items": items}],
    "bookmarks.json": [{"id": uuid(1), "url": "https://example.com/" + big("u")}],
    "todos.json": [{"id": uuid(1), "title": big("t"), "isDone": False}],
    "snippets.json": [{"id": uuid(1), "text": big("s")}],
    "habits.json": [{"id": uuid(1), "name": big("h"), "days": []}],
}
for name, value in files.items():
    with open(f"{data}/{name}", "w") as f:
        json.dump(value, f)
with open(f"{data}/QuickNote.txt", "w") as f:
    f.write(big("n") + "\nsecond line\n")
PY
hostile_start "huge values"
[ "$(grep -o '"widget"' "$data/profiles.json" | wc -l)" -ge 2000 ] || fail "entries of the profile were lost"
for file in bookmarks.json todos.json snippets.json habits.json QuickNote.txt; do
  [ "$(tr -cd 'utshn' <"$data/$file" | wc -c)" -ge 1000000 ] || fail "the huge value of $file was lost"
done
ls "$data"/*.unreadable-* >/dev/null 2>&1 && fail "a readable file was set aside: $(ls "$data")"

note=$data/QuickNote.txt
for kind in fifo zero huge; do
  fresh_data
  case $kind in
    fifo) mkfifo "$note" ;;
    zero) ln -s /dev/zero "$note" ;;
    huge) head -c 50000000 /dev/zero | tr '\0' n >"$note" ;;
  esac
  printf '[{"id": "%s", "name": "Note", "items": [{"id": "%s", "widget": "quickNote"}]}]\n' \
    00000001-1111-4111-8111-111111111111 00000002-1111-4111-8111-111111111111 >"$data/profiles.json"
  hostile_start "QuickNote.txt as $kind"
  ls "$note".unreadable-* >/dev/null 2>&1 || fail "QuickNote.txt as $kind was not set aside"
  grep -q 'cannot read QuickNote.txt, kept it as QuickNote.txt.unreadable-' "$work/app.log" \
    || fail "QuickNote.txt as $kind was not logged"
done
echo "PASS"
