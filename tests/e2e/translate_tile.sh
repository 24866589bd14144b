#!/usr/bin/env bash
# usage: translate_tile.sh <path to Quorvelle> <path to e2e_translation_service> <path to e2e_screen_grab> <screenshot folder>
# The translate tile of the real application's bar, with a stand-in translation service on the
# loopback: a German sentence copied with xclip, a click on the tile opens the panel over the tile
# (not at the bar's centre) with that text, and the service is asked to translate it; a second
# click closes the panel. A 10 MB clip opens the panel just as fast, and the service gets only
# its first 10,000 characters. Pastes of 10 MB into its field, of short lines and of one line, are
# cut to those 10,000 characters, and the panel says so.
set -euo pipefail
app=$1
service=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  echo "--- service output" >&2; cut -c1-300 "$work/service" >&2 || true
  exit 1
}
e2e_begin
# The target language is chosen from the user's languages: English here.
export LANG=C.UTF-8 LANGUAGE=en
unset LC_ALL LC_MESSAGES

e2e_start_service "$work/service" url "$service" || fail "the stand-in service did not start"
url=$service_said
python3 - "$XDG_CONFIG_HOME/Pellandrine/defaults.json" "$url" <<'PY'
import json, sys
values = json.load(open(sys.argv[1]))
values["translationService"] = {"kind": "string", "value": sys.argv[2]}
json.dump(values, open(sys.argv[1], "w"))
PY
# The translate tile second, so the panel over it is not the panel at the bar's centre.
e2e_profile --no-trigger Translate e keepAwake translate
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
e2e_start_app "$app" || fail "no instance socket"

# Waits until the newest clip of the history is this text (a long text is kept whole in a file of
# its own beside the library, which holds its first lines).
await_clip() { # <length of the clip's text> <its first characters>
  e2e_until 60 newest_clip "$1" "$2" || fail "the clip of $1 characters is not the newest of the clipboard history"
}
newest_clip() {
  [ -f "$library" ] || return 1
  python3 - "$library" "$1" "$2" <<'PY'
import json, os, sys
try:
    items = json.load(open(sys.argv[1])).get("items", [])
except ValueError:
    sys.exit(1)  # caught between two saves
item = items[0] if items else {}
text = item.get("text", "")
if item.get("textFileName"):
    path = os.path.join(os.path.dirname(sys.argv[1]), "Texts", item["textFileName"])
    text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
sys.exit(0 if len(text) == int(sys.argv[2]) and text.startswith(sys.argv[3]) else 1)
PY
}
panel_window() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Translate$' 2>/dev/null | head -n1 || true
}
# Reveals the bar, clicks the translate tile and waits for the panel (10 s at most).
click_tile() {
  e2e_reveal_bar || fail "the bar did not show at the bottom edge"
  # Two tiles of 64 with 8 between, 8 in from the panel's margins of 48 across and 96 above.
  tile_x=$((bx + bw - 48 - 8 - 64))
  tile_y=$((by + 96 + 8))
  xdotool mousemove $((tile_x + 32)) $((tile_y + 28)) click 1
}
panel_shown() { panel=$(panel_window); [ -n "$panel" ]; }
panel_gone() { [ -z "$(panel_window)" ]; }
await_panel() {
  panel=""
  e2e_until 60 panel_shown || fail "no translate panel on screen after the click"
}
await_request() { # <text the service must be asked to translate>
  e2e_until 60 grep -qxF "translate auto en $1" "$work/service" || fail "the service was not asked to translate the clip"
}

german="Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."
printf '%s' "$german" | xclip -selection clipboard
await_clip ${#german} "$german"
click_tile
await_panel
await_request "$german"
read -r px py pw ph < <(e2e_geometry "$panel")
# The card is 480 x 452 inside the window's margins; its centre is over the tile that asked, and
# it stands above the bar.
[ "$pw" -ge 480 ] && [ "$ph" -ge 452 ] || fail "translate panel window $pw x $ph"
centre=$((px + pw / 2)) tile_centre=$((tile_x + 32))
[ "$centre" -ge $((tile_centre - 4)) ] && [ "$centre" -le $((tile_centre + 4)) ] \
  || fail "the panel's centre is at x $centre, the tile's at $tile_centre (bar centre $((bx + bw / 2)))"
[ $((py + ph)) -le $((by + 96 + 8)) ] || fail "the panel (y $py, height $ph) covers the tile row at y $((by + 96 + 8))"
mkdir -p "$shots"
# The picture after the view's animation settled: a duration, nothing to wait for.
sleep 1
"$grab" "$shots/translate-tile-e2e.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the panel"

# A second click on the tile closes the panel.
click_tile
e2e_until 60 panel_gone || fail "a second click on the tile left the panel open"

# 10 MB of German on the clipboard: the panel opens as promptly, with the first 10,000 characters.
python3 - "$work/big" "$german" <<'PY'
import sys
sentence = sys.argv[2] + " "
text = (sentence * (10 * 1024 * 1024 // len(sentence) + 1))[: 10 * 1024 * 1024]
open(sys.argv[1], "w").write(text)
PY
# However slowly xclip hands 10 MB over on a loaded machine, the history takes it once.
xclip -selection clipboard <"$work/big"
await_clip $((10 * 1024 * 1024)) "$german"
prefix=$(head -c 10000 "$work/big" | sed 's/ *$//')
click_tile
started=$(date +%s%N)
await_panel
opened_ms=$((($(date +%s%N) - started) / 1000000))
await_request "$prefix"
[ "$opened_ms" -le 5000 ] || fail "the panel took $opened_ms ms to open for a 10 MB clip"

# Pastes of 10 MB into the field, of short lines and of one line. Each leaves the field its first 10,000 characters, which the service is
# sent, and the panel says what it left out.
python3 -c 'import sys; sys.stdout.write("".join("line %07d\n" % i for i in range(800_000)))' >"$work/lines"
python3 -c 'import sys; sys.stdout.write("x" * 10_000_000)' >"$work/one-line"
for paste in lines one-line; do
  # Pasted as soon as it is copied, while the clipboard history reads the same copy (see the
  # quick note's walk in panel_pickers.sh).
  xclip -selection clipboard <"$work/$paste"
  # The paste key over all of the field's text. (A click on the Paste button reaches nothing in the
  # real panel yet, as clicks on its buttons above the field do not; its view test presses it.)
  xdotool key ctrl+a ctrl+v
  total=$(python3 -c "print('{:,}'.format($(stat -c %s "$work/$paste")).replace(',', ',?'))")
  e2e_wait_text "~Pasted 10,?000 of $total characters: the rest does not fit here\\." 60 "Quorvelle Translate" \
    || fail "the panel did not say what it left out of the $paste paste: $(cut -c1-200 <<<"$e2e_texts")"
  e2e_wait_text "~^label	10,?000 characters$" 30 "Quorvelle Translate" \
    || fail "the field does not hold 10,000 characters after the $paste paste: $(grep characters <<<"$e2e_texts")"
done
await_request "$(head -c 10000 "$work/one-line")"
# Still answering: the next click closes the panel.
click_tile
e2e_until 60 panel_gone || fail "the panel stayed open after the 10 MB clip"

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS (screenshot: $shots/translate-tile-e2e.png, 10 MB clip's panel in $opened_ms ms)"
