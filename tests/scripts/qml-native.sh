#!/usr/bin/env bash
# usage: qml-native.sh <qmlcachegen> <build folder of the QML module> <source folder of the module>
#                      <Qt's QML import folder>
# The development build keeps only the byte code of the QML files; the release build also turns
# their functions into C++. This compiles every file the release way, with the module's own import
# paths and resources, so a QML error or warning shows in the tests and not first in a user's build.
set -euo pipefail
qmlcachegen=$1
module=$(realpath "$2")
sources=$3
imports=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

resources=()
for qrc in "$module"/.rcc/*.qrc; do resources+=(--resource "$qrc"); done
cd "$sources"
export qmlcachegen module work imports
export resources_line="${resources[*]}"
# One line of output per file that failed or warned; nothing for a clean file.
find . -path './*/qml/*.qml' -printf '%P\n' | sort | xargs -P "$(nproc)" -I{} sh -c '
  out=$("$qmlcachegen" --bare --resource-path "/Quorvelle/$1" -I "$imports" \
        -i "$module/qmldir" $resources_line -o "$work/$(echo "$1" | tr / _).cpp" "$1" 2>&1) \
    || { echo "$1: failed: $out"; exit 0; }
  [ -z "$out" ] || echo "$1: $out"' _ {} >"$work/report"
if [ -s "$work/report" ]; then
  echo "FAIL: QML files that do not compile cleanly ahead of time:" >&2
  cat "$work/report" >&2
  exit 1
fi
echo "every QML file compiles ahead of time without a warning ($(find . -path './*/qml/*.qml' | wc -l) files)"
