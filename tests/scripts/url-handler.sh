#!/usr/bin/env bash
# usage: url-handler.sh <path to scripts/install-url-handler>
# The link handler's desktop entry in a temporary home: its lines, an Exec line that survives an odd
# program path, the scheme's default through xdg-mime when it is installed, and a quiet install
# without xdg-utils.
set -euo pipefail
install=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
unset XDG_CURRENT_DESKTOP XDG_DATA_DIRS
mkdir -p "$HOME"
program="$work/My Apps/100% \"Quor\$velle\""
mkdir -p "$work/My Apps"
touch "$program"

"$install" "$program" 2>"$work/err" || fail "install failed: $(cat "$work/err")"
entry=$XDG_DATA_HOME/applications/quorvelle.desktop
[ -f "$entry" ] || fail "no desktop entry"
# Quoted for the Exec line (\" and \$), then each backslash doubled for the string value.
expected_exec='Exec=env QT_QPA_PLATFORM=xcb "'"$work"'/My Apps/100%% \\"Quor\\$velle\\"" %u'
grep -qxF "$expected_exec" "$entry" || fail "Exec line: $(grep ^Exec "$entry"), expected: $expected_exec"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Quorvelle' 'MimeType=x-scheme-handler/pellandrine;' 'NoDisplay=true'; do
  grep -qxF "$line" "$entry" || fail "missing line: $line"
done
[ "$(stat -c %a "$entry")" = 600 ] || fail "entry mode $(stat -c %a "$entry")"
[ -z "$(ls -A "$XDG_DATA_HOME/applications" | grep -v -e '^quorvelle.desktop$' -e '^mimeinfo.cache$')" ] \
  || fail "stray files: $(ls -A "$XDG_DATA_HOME/applications")"

if command -v xdg-mime >/dev/null; then
  default=$(xdg-mime query default x-scheme-handler/pellandrine)
  [ "$default" = quorvelle.desktop ] || fail "xdg-mime default is '$default'"
fi

# Without xdg-utils on the path the entry is still written, and nothing is said.
bin=$work/bin
mkdir -p "$bin"
for tool in bash realpath mkdir mktemp mv cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
rm -f "$entry"
PATH=$bin "$install" "$program" >"$work/out" 2>&1 || fail "install without xdg-utils failed: $(cat "$work/out")"
[ -f "$entry" ] || fail "no desktop entry without xdg-utils"
[ ! -s "$work/out" ] || fail "install without xdg-utils said: $(cat "$work/out")"

# A path with a line break is refused rather than written into the entry.
rm -f "$entry"
"$install" "$work/bad
name" 2>/dev/null && fail "a path with a line break was accepted"
[ ! -f "$entry" ] || fail "an entry was written for a path with a line break"
echo "PASS"
