#!/usr/bin/env bash
# usage: qml-native.sh <qmlcachegen> <build folder of the application> <build folder of the QML modules>
#                      <source folder of the application> <Qt's QML import folder>
# The development build keeps only the byte code of the QML files; the release build also turns
# their functions into C++. This compiles every file the release way, each in its room's module with
# the modules' own import paths and resources, so a QML error or warning shows in the tests and not
# first in a user's build.
set -euo pipefail
qmlcachegen=$1
app=$(realpath "$2")
modules=$(realpath "$3")
sources=$(realpath "$4")
imports=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "<source file> <resource path> <module's resource folder>" of every QML file, read from the
# modules' resource lists, where each file's place in its module is written.
: >"$work/files"
while IFS= read -r qrc; do
  prefix=$(sed -n 's|.*<qresource prefix="\([^"]*\)">.*|\1|p' "$qrc" | head -n1)
  prefix=${prefix%/}
  sed -n 's|.*<file alias="\([^"]*\.qml\)">\([^<]*\)</file>.*|\2 \1|p' "$qrc" | while read -r file alias; do
    # Only the files a module of this build declares: a list left by an earlier layout is not one.
    if grep -qs " $alias\$" "$modules$prefix/qmldir"; then
      echo "${file#"$sources"/} $prefix/$alias $(dirname "$qrc")" >>"$work/files"
    fi
  done
done < <(find "$app" -path '*/.rcc/*_raw_qml_*.qrc' | sort)
count=$(wc -l <"$work/files")
if [ "$count" -eq 0 ]; then
  echo "FAIL: no QML file was found in the modules' resources under $app" >&2
  exit 1
fi
export qmlcachegen modules work imports
# One line of output per file that failed or warned; nothing for a clean file.
sort "$work/files" | xargs -P "$(nproc)" -L 1 sh -c '
  resources=""
  for qrc in "$3"/*.qrc; do resources="$resources --resource $qrc"; done
  module=$modules$(dirname "$(dirname "$2")")
  [ -f "$module/qmldir" ] || module=$modules$(dirname "$2")
  out=$(cd '"$sources"' && "$qmlcachegen" --bare --resource-path "$2" -I "$modules" -I "$imports" \
        -i "$module/qmldir" $resources -o "$work/$(echo "$1" | tr / _).cpp" "$1" 2>&1) \
    || { echo "$1: failed: $out"; exit 0; }
  [ -z "$out" ] || echo "$1: $out"' _ >"$work/report"
if [ -s "$work/report" ]; then
  echo "FAIL: QML files that do not compile cleanly ahead of time:" >&2
  cat "$work/report" >&2
  exit 1
fi
echo "every QML file compiles ahead of time without a warning ($count files)"
