#!/usr/bin/env bash
# usage: paste.sh <path to e2e_paste_driver> <path to e2e_clipboard_owner> <path to e2e_translation_service>
# The paste key in every text field of the application, with a clipboard owner on the desktop that
# never answers: the application's own start-up opens each panel, popover and window that holds a
# field, each field gets the keyboard, Ctrl+V is pressed as the keyboard would, and the field's
# paste must end (with nothing, as nothing could be read) while the main thread never waits long:
# its longest wait, less the time it stood ready while the loaded machine's processors ran others.
# Prints that wait for each field ("paste: <field> <ms> ms ...").
set -euo pipefail
driver=$1
owner=$2
service=$3
limit=${QUORVELLE_PASTE_STALL_LIMIT_MS:-3000}

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- driver output" >&2; cat "$work/out" >&2 || true
  echo "--- driver errors" >&2; tail -n 50 "$work/err" >&2 || true
  exit 1
}
e2e_begin
e2e_set_default buddyLevel string '"off"'
# The translate panel shows its field only with a translation service to reach: a stand-in.
"$service" >"$work/service" 2>&1 &
e2e_pids+=($!)
e2e_until 60 grep -q '^url ' "$work/service" 2>/dev/null || true
url=$(awk '/^url /{print $2}' "$work/service")
[ -n "$url" ] || fail "the stand-in translation service did not start"
e2e_set_default translationService string "\"${url//\//\\/}\""
e2e_display

"$owner" silent >"$work/owner" 2>&1 &
e2e_pids+=($!)
e2e_until 30 grep -qs owner "$work/owner" || fail "the silent clipboard owner did not start"

e2e_start_driver "$driver"
e2e_driver_await '^ready$'

# The driver answered the last stop, or said it has gone through them all.
stop_answered() {
  [ "$(grep -c '^stop ' "$work/out" || true)" -ge "$stops" ] && return 0
  grep -q '^done$' "$work/out" && return 0
  kill -0 "$driver_pid" 2>/dev/null || fail "driver ended while waiting for stop $stops"
  return 1
}
stops_with_fields=()
fields=0
stops=0
while true; do
  stops=$((stops + 1))
  e2e_driver_send stop
  e2e_until 60 stop_answered || true
  grep -q '^done$' "$work/out" && break
  [ "$(grep -c '^stop ' "$work/out" || true)" -eq "$stops" ] || fail "no answer to stop $stops"
  read -r _ name count < <(grep -E '^stop ' "$work/out" | tail -n1)
  [ "$count" -gt 0 ] && stops_with_fields+=("$name")
  for _ in $(seq "$count"); do
    read -r _ number label < <(grep -E '^field ' "$work/out" | sed -n "$((fields + 1))p")
    fields=$((fields + 1))
    e2e_driver_send "focus $number"
    e2e_driver_await "^(focused|unfocused|unguarded) $number\$"
    grep -qE "^(unfocused|unguarded) $number\$" "$work/out" && fail "$label: $(grep -E "^(unfocused|unguarded) $number\$" "$work/out")"
    xdotool key --clearmodifiers ctrl+v
    e2e_driver_await "^pasted $number [0-9]+ [0-9]+\$"
    read -r waited queued < <(awk -v n="$number" '$1 == "pasted" && $2 == n {print $3, $4}' "$work/out")
    echo "paste: $label $waited ms (and $queued ms waiting for a processor)"
    [ "$waited" -lt "$limit" ] || fail "$label: the main thread waited $waited ms (limit $limit ms)"
  done
done

echo "fields pasted into: $fields, in: ${stops_with_fields[*]}"
# Every panel known to hold a field was reached and had one on the screen.
for expected in shelf assistant customize inbox translate widget:calculator widget:unitConverter widget:currency \
  widget:quickNote widget:snippets widget:countdown widget:alarm widget:secondCity widget:habits widget:todo \
  widget:bookmarks widget:shortcuts widget:weather; do
  e2e_among "$expected" "${stops_with_fields[@]}" || fail "no field pasted into in $expected"
done
kill -0 "$driver_pid" 2>/dev/null || fail "the driver ended"
e2e_driver_send quit
echo "PASS"
