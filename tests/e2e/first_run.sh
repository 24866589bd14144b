#!/usr/bin/env bash
# usage: first_run.sh <path to Quorvelle>
# The real application started on a home where it never ran: Buddy joins the bar once, in front of
# the first widget of every profile (the default ones, or the user's own, a thousand of them with an
# empty one, one that starts with a gap and one that holds Buddy already); a second launch after the
# user removed Buddy leaves it removed.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  echo "--- profiles" >&2; head -c 2000 "$profiles" >&2 || true
  exit 1
}
e2e_begin
e2e_display
profiles=$XDG_DATA_HOME/Pellandrine/profiles.json
defaults=$XDG_CONFIG_HOME/Pellandrine/defaults.json
# A home that never ran the application: the scripts' usual "Buddy is on the bar" flag goes.
fresh_defaults() {
  python3 - "$defaults" <<'PY'
import json, sys
values = json.load(open(sys.argv[1]))
values.pop("buddyAdded", None)
json.dump(values, open(sys.argv[1], "w"))
PY
}
# The key is absent until the start-up stores it (a cheap look, for the wait).
stored() { grep -q '"buddyAdded"' "$defaults"; }
flag() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("buddyAdded", {}).get("value"))' "$defaults"; }
# Runs one launch to its end. The bar's window is made by the start-up, in the same turn of the
# event loop as Buddy's step, and SIGTERM is handled on a later one.
launch() {
  e2e_start_app "$app" || fail "no instance socket"
  e2e_bar_window || fail "no bar window"
  e2e_until 60 stored || true
  e2e_stop_app
  [ "$app_status" = 0 ] || fail "exit status $app_status"
}
# Checks the profile file against expectations given as "name: widget widget ..." lines in its
# argument ("-" for an entry without a widget); profiles not named must start with Buddy.
check() {
  python3 - "$profiles" "$1" <<'PY' || fail "the profile file is not as expected"
import json, sys
profiles = json.load(open(sys.argv[1]))
expected = {}
for line in sys.argv[2].strip().splitlines():
    name, _, widgets = line.partition(":")
    expected[name.strip()] = widgets.split()
faults = []
for profile in profiles:
    widgets = [item.get("widget", "-") for item in profile["items"]]
    want = expected.get(profile["name"])
    if want is None:
        if widgets[:1] != ["buddy"] or widgets.count("buddy") != 1:
            faults.append(f"{profile['name']}: {widgets}")
    elif widgets != want:
        faults.append(f"{profile['name']}: {widgets}, expected {want}")
if faults:
    print("\n".join(faults[:10]), file=sys.stderr)
    sys.exit(1)
PY
}

# 1. No profile file: the default profiles are made, each with Buddy in front.
fresh_defaults
started=$(date +%s)
launch
one_profile_file=$(($(date +%s) - started))
[ "$(flag)" = True ] || fail "buddyAdded was not stored"
python3 - "$profiles" <<'PY' || fail "Buddy is not in front of every default profile"
import json, sys
profiles = json.load(open(sys.argv[1]))
assert len(profiles) >= 2, profiles
for profile in profiles:
    widgets = [item.get("widget") for item in profile["items"]]
    assert widgets[0] == "buddy" and widgets.count("buddy") == 1, widgets
PY

# 2. The user removed Buddy: the next launch does not bring it back.
python3 - "$profiles" <<'PY'
import json, sys
profiles = json.load(open(sys.argv[1]))
for profile in profiles:
    profile["items"] = [item for item in profile["items"] if item.get("widget") != "buddy"]
json.dump(profiles, open(sys.argv[1], "w"))
PY
launch
grep -q '"buddy"' "$profiles" && fail "Buddy came back after the user removed it"

# 3. The user's own thousand profiles on a home where the flag was never set.
fresh_defaults
python3 - "$profiles" <<'PY'
import json, sys, uuid
def item(widget=None):
    entry = {"id": str(uuid.uuid4()).upper()}
    if widget:
        entry["widget"] = widget
    return entry
profiles = [
    {"name": "Gap first", "items": [item(), item("clock"), item("battery")]},
    {"name": "Empty", "items": []},
    {"name": "Has Buddy", "items": [item("clock"), item("buddy")]},
    {"name": "Only a gap", "items": [item()]},
]
profiles += [{"name": f"Mine {n}", "items": [item("clock"), item("date")]} for n in range(996)]
for profile in profiles:
    profile["id"] = str(uuid.uuid4()).upper()
json.dump(profiles, open(sys.argv[1], "w"))
PY
started=$(date +%s)
launch
# Written once, not once per profile: about as quick as the launch with the default profiles.
took=$(($(date +%s) - started))
[ "$took" -le $((3 * one_profile_file + 10)) ] \
  || fail "the launch with a thousand profiles took $took s, with the default ones $one_profile_file s"
[ "$(flag)" = True ] || fail "buddyAdded was not stored for the user's profiles"
[ "$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' "$profiles")" = 1000 ] \
  || fail "the number of profiles changed"
check "
Gap first: - buddy clock battery
Empty: buddy
Has Buddy: clock buddy
Only a gap: - buddy
"
echo "PASS"
