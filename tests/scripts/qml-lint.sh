#!/usr/bin/env bash
# usage: qml-lint.sh <qmllint> <build folder of the QML module> <source folder of the module>
#                    <Qt's QML import folder>
# Runs Qt's QML linter on every QML file of the module, with the module's import path and resources;
# a warning in a category it judges soundly here fails the test. Qt 6.4's linter does not judge this
# module soundly in the others: it reports every outer id a delegate reaches (unqualified), and every
# JavaScript function held in a property and every C++ base it cannot place (type), so those stay
# off. The import category, which names a type that is not there (a misspelt type passes the build
# and fails only when the view is shown), is on; its reports of what the linter itself cannot find
# are listed below by file and message, and only those are let through.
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
judged=(alias deprecated import inheritance-cycle property required signal with)
unjudged=(compiler controls-sanity deferred-property-id multiline-strings multiple-attached-objects plugin type
          unqualified unused-imports)
# "<file>: <message>" of the import category's reports that are the linter's own gaps.
known=(
  # Instantiator comes with QtQuick's own import of QtQml.Models, which the linter does not follow.
  "clipboard/qml/ClipCard.qml: Instantiator was not found"
  "diskdoctor/qml/SourceMenu.qml: Instantiator was not found"
  "tools/qml/ModeButton.qml: Instantiator was not found"
  "translate/qml/LanguageMenu.qml: Instantiator was not found"
  # The list models' C++ base, QAbstractItemModel, is in no type description the linter reads.
  "extras/qml/BookmarksPanel.qml: QAbstractItemModel was not found"
  "extras/qml/HabitsPanel.qml: QAbstractItemModel was not found"
  "extras/qml/ShortcutsPanel.qml: QAbstractItemModel was not found"
  "extras/qml/TodoPanel.qml: QAbstractItemModel was not found"
  "screennotes/qml/ReviewCanvas.qml: QAbstractItemModel was not found"
  "screennotes/qml/ReviewNotesList.qml: QAbstractItemModel was not found"
)
levels=()
for category in "${judged[@]}"; do levels+=("--$category" warning); done
for category in "${unjudged[@]}"; do levels+=("--$category" disable); done
lint() { "$qmllint" --ignore-settings -I "$work" -I "$imports" "${levels[@]}" "$@"; }

# The reports of a run, less the known ones: a report is a "Warning: " or "Error: " line naming its
# file; the lines after it show the code.
reports() {
  local line entry file message known_report
  while IFS= read -r line; do
    [[ $line == Warning:* || $line == Error:* ]] || continue
    known_report=0
    for entry in "${known[@]}"; do
      file=${entry%%: *}
      message=${entry#*: }
      if [[ $line == *" $file:"* && $line == *"$message"* ]]; then
        known_report=1
        break
      fi
    done
    ((known_report)) || printf '%s\n' "$line"
  done
}

# Faults planted in a file of their own must fail, each with its report, or the linter is not
# judging anything as run here.
plant() {
  local what=$1 expected=$2 body=$3
  printf 'import QtQuick\nimport Quorvelle\nimport Quorvelle as Q\n\nItem {\n%s\n}\n' "$body" >"$work/Planted.qml"
  local report
  report=$(cd "$work" && lint Planted.qml 2>&1 || true)
  if [[ $(reports <<<"$report") != *"$expected"* ]]; then
    echo "FAIL: the linter passed $what; it judges nothing as run here" >&2
    exit 1
  fi
}
plant "a required property left unset" "Component is missing required property count" \
  "    component Needs: Item { required property int count }
    Needs {}"
plant "a misspelt type of the module" "ClipCardd was not found" "    ClipCardd {}"
plant "a misspelt type through a qualifier" "ClipCardd was not found" "    property Item card: Q.ClipCardd {}"
plant "a misspelt base type" "Symbl was not found" "    component Glyph: Symbl {}"

cd "$work/Quorvelle"
lint "${files[@]}" >"$work/report" 2>&1 || true
if [[ -n $(reports <"$work/report") ]]; then
  echo "FAIL: QML files the linter warns about:" >&2
  reports <"$work/report" >&2
  exit 1
fi
echo "the linter finds nothing in ${#files[@]} QML files (${judged[*]}) but the ${#known[@]} known reports"
