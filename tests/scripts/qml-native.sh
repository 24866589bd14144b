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

# "<source file> <resource path> <module's resource folder> <module's qmldir> <output file>" of
# every QML file, read from the modules' resource lists, where each file's place in its module is
# written. Worked out here, in bash, once: the compiler runs once a file, and each program more that
# a file's line starts costs as much again on a loaded machine.
: >"$work/files"
while IFS= read -r qrc; do
  prefix=$(sed -n 's|.*<qresource prefix="\([^"]*\)">.*|\1|p' "$qrc" | head -n1)
  prefix=${prefix%/}
  declared=""
  [ -f "$modules$prefix/qmldir" ] && declared=$(<"$modules$prefix/qmldir")
  while read -r file alias; do
    # Only the files a module of this build declares: a list left by an earlier layout is not one.
    [[ $'\n'$declared$'\n' == *" $alias"$'\n'* ]] || continue
    file=${file#"$sources"/}
    # The module a file is in: its folder's, or, for a file in a folder below the module's own
    # (qml/...), the folder above.
    place=$prefix/$alias
    folder=${place%/*}
    module=$modules$folder
    [ -f "$modules${folder%/*}/qmldir" ] && module=$modules${folder%/*}
    echo "$file $place ${qrc%/*} $module/qmldir ${file//\//_}.cpp" >>"$work/files"
  done < <(sed -n 's|.*<file alias="\([^"]*\.qml\)">\([^<]*\)</file>.*|\2 \1|p' "$qrc")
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
  out=$(cd '"$sources"' && "$qmlcachegen" --bare --resource-path "$2" -I "$modules" -I "$imports" \
        -i "$4" $resources -o "$work/$5" "$1" 2>&1) \
    || { echo "$1: failed: $out"; exit 0; }
  [ -z "$out" ] || echo "$1: $out"' _ >"$work/report"
if [ -s "$work/report" ]; then
  echo "FAIL: QML files that do not compile cleanly ahead of time:" >&2
  cat "$work/report" >&2
  exit 1
fi
echo "every QML file compiles ahead of time without a warning ($count files)"
