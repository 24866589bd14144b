#!/usr/bin/env bash
# usage: qml-lint.sh <qmllint> <build folder of the QML module> <source folder of the module>
#                    <Qt's QML import folder>
# Runs Qt's QML linter on every QML file of the module, with the module's import path and resources;
# a warning in a category it judges soundly here fails the test. Qt 6.4's linter does not judge this
# module soundly in the others: it reports every outer id a delegate reaches (unqualified), every
# JavaScript function held in a property and every C++ base it cannot place (type), and the types
# QtQuick's own imports bring in (import), so those stay off.
set -euo pipefail
qmllint=$1
module=$(realpath "$2")
sources=$(realpath "$3")
imports=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The module as the linter should see it: the source files in the module's layout, beside its
# qmldir and type descriptions. Its C++ types derive from QtQuick's, which the generated qmldir does
# not name.
mkdir "$work/Quorvelle"
sed -e '/^typeinfo /a depends QtQuick' -e '/^prefer /d' "$module/qmldir" >"$work/Quorvelle/qmldir"
ln -s "$module"/*.qmltypes "$work/Quorvelle/"
cd "$sources"
files=()
while IFS= read -r file; do files+=("$file"); done < <(find . -path './*/qml/*.qml' -printf '%P\n' | sort)
for folder in $(printf '%s\n' "${files[@]}" | cut -d/ -f1 | sort -u); do
  mkdir "$work/Quorvelle/$folder"
  ln -s "$sources/$folder/qml" "$work/Quorvelle/$folder/qml"
done
judged=(alias deprecated inheritance-cycle property required signal with)
unjudged=(compiler controls-sanity deferred-property-id import multiline-strings multiple-attached-objects plugin type
          unqualified unused-imports)
levels=()
for category in "${judged[@]}"; do levels+=("--$category" warning); done
for category in "${unjudged[@]}"; do levels+=("--$category" disable); done
lint() { "$qmllint" --ignore-settings -I "$work" -I "$imports" "${levels[@]}" "$@"; }

# A file that leaves a required property unset must fail, or the linter is not judging anything.
cat >"$work/Planted.qml" <<'QML'
import QtQuick
Item {
    component Needs: Item { required property int count }
    Needs {}
}
QML
if lint "$work/Planted.qml" >/dev/null 2>&1; then
  echo "FAIL: the linter passed a required property left unset; it judges nothing as run here" >&2
  exit 1
fi

cd "$work/Quorvelle"
if ! lint "${files[@]}" >"$work/report" 2>&1; then
  echo "FAIL: QML files the linter warns about:" >&2
  grep -v '^Info: ' "$work/report" >&2
  exit 1
fi
echo "the linter finds nothing in ${#files[@]} QML files (${judged[*]})"
