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
expected_exec='Exec="'"$work"'/My Apps/100%% \\"Quor\\$velle\\"" -platform xcb %u'
grep -qxF "$expected_exec" "$entry" || fail "Exec line: $(grep ^Exec "$entry"), expected: $expected_exec"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Quorvelle' 'Icon=quorvelle' 'MimeType=x-scheme-handler/pellandrine;' 'NoDisplay=true'; do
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

# Started as a menu starts it, the entry runs the program itself with Qt's X11 option and the
# link, whatever the prefix and home hold: a program that writes down its arguments stands in for
# Quorvelle. The entry's Exec is read by the desktop entry rules (the value's escapes, then the
# quoting, then the field codes), and by gio launch too, except where the path holds "%": GLib
# looks for the program before it undoes "%%", which the rules ask for, and finds none.
launch_by_the_rules() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import os, re, sys
entry, url = sys.argv[1], sys.argv[2]
exec_value = next(line[len("Exec="):] for line in open(entry, encoding="utf-8").read().split("\n") if line.startswith("Exec="))
value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(m.group(1), "\\" + m.group(1)), exec_value)
args, current, i = [], None, 0
while i < len(value):
    c = value[i]
    if c == " ":
        if current is not None:
            args.append(current)
        current = None
    elif c == '"':
        current, i = current or "", i + 1
        while value[i] != '"':
            if value[i] == "\\" and value[i + 1] in '"`$\\':
                i += 1
            current, i = current + value[i], i + 1
    else:
        current = (current or "") + c
    i += 1
if current is not None:
    args.append(current)
argv = [url if arg == "%u" else re.sub("%(.)", lambda m: "%" if m.group(1) == "%" else "", arg) for arg in args]
os.execv(argv[0], argv)
PY
}
for odd in 'a b' 'a=b' 'QT_QPA_PLATFORM=wayland' 'a"b' "it's" '100%' '%u' '$HOME' 'back\slash' \
           "all = \" ' % \$ \\ ~ ; & | * ? # ( ) \` < > together"; do
  case_dir=$work/case
  rm -rf "$case_dir"
  prefix="$case_dir/prefix $odd"
  export HOME="$case_dir/home $odd"
  export XDG_DATA_HOME=$HOME/.local/share
  mkdir -p "$prefix/lib/quorvelle/bin" "$HOME"
  quorvelle=$prefix/lib/quorvelle/bin/Quorvelle
  printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >"$0.part" && mv "$0.part" "$0.args"\n' >"$quorvelle"
  chmod +x "$quorvelle"
  # The prefix's icons, as cmake --install puts them: the desktop does not look in this prefix, so
  # the user's own theme gets a copy, which both entries' "Icon=quorvelle" then names.
  mkdir -p "$prefix/share/icons/hicolor/scalable/apps" "$prefix/share/icons/hicolor/48x48/apps"
  printf '<svg/>' >"$prefix/share/icons/hicolor/scalable/apps/quorvelle.svg"
  printf 'png' >"$prefix/share/icons/hicolor/48x48/apps/quorvelle.png"
  PATH=$bin "$install" --menu "$quorvelle" 2>"$work/err" || fail "install into \"$prefix\" failed: $(cat "$work/err")"
  for icon in scalable/apps/quorvelle.svg 48x48/apps/quorvelle.png; do
    cmp -s "$prefix/share/icons/hicolor/$icon" "$XDG_DATA_HOME/icons/hicolor/$icon" \
      || fail "prefix \"$prefix\": no icon $icon in the user's theme"
  done
  entry=$XDG_DATA_HOME/applications/quorvelle.desktop
  launchers=(launch_by_the_rules)
  case "$prefix" in *%*) ;; *) command -v gio >/dev/null && launchers+=("gio launch") ;; esac
  for launcher in "${launchers[@]}"; do
    rm -f "$quorvelle.args"
    $launcher "$entry" pellandrine://notes/new >/dev/null 2>"$work/err" || fail "$launcher for \"$prefix\": $(cat "$work/err")"
    for _ in $(seq 100); do [ -s "$quorvelle.args" ] && break; sleep 0.1; done
    [ "$(cat "$quorvelle.args" 2>/dev/null)" = "$(printf -- '-platform\nxcb\npellandrine://notes/new')" ] \
      || fail "$launcher, prefix \"$prefix\": the program ran with: $(cat "$quorvelle.args" 2>/dev/null), Exec: $(grep ^Exec "$entry")"
  done
done
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
# Installed into a prefix the desktop looks in, the icons stay where they are.
searched=$work/searched
mkdir -p "$searched/lib/quorvelle/bin" "$searched/share/icons/hicolor/scalable/apps"
printf '<svg/>' >"$searched/share/icons/hicolor/scalable/apps/quorvelle.svg"
touch "$searched/lib/quorvelle/bin/Quorvelle"
XDG_DATA_DIRS=/usr/share:$searched/share PATH=$bin "$install" --menu "$searched/lib/quorvelle/bin/Quorvelle" \
  || fail "install into a searched prefix failed"
[ ! -e "$XDG_DATA_HOME/icons" ] || fail "icons copied from a prefix the desktop looks in: $(ls -R "$XDG_DATA_HOME/icons")"

# A path with a line break is refused rather than written into the entry.
rm -f "$entry"
"$install" "$work/bad
name" 2>/dev/null && fail "a path with a line break was accepted"
[ ! -f "$entry" ] || fail "an entry was written for a path with a line break"
echo "PASS"
