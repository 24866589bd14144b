#!/usr/bin/env bash
# usage: qml-lint.sh <qmllint> <build folder of the QML modules> <source folder of the application>
#                    <Qt's QML import folder>
# Runs Qt's QML linter on every QML file of the rooms' modules, with the modules' import path;
# a warning in a category it judges soundly here fails the test. Qt 6.4's linter does not judge this
# module soundly in the others, so those stay off. The import category, which names a type that is
# not there (a misspelt type passes the build and fails only when the view is shown), and the
# unqualified one, which names a model role read as a context name (gone from a delegate that
# declares a required property) or an outer id reached from a component not bound to its file, are
# on; their reports of what the linter itself cannot find are listed below by file and message,
# and only those are let through. The type category is on for the one question it answers soundly
# here, a name that its type does not have (a misspelt property, grouped property, method or enum
# passes the build and fails only when the binding runs, if ever); its other reports are the
# linter's own gaps, listed below by message.
set -euo pipefail
qmllint=$1
module=$(realpath "$2")
sources=$(realpath "$3")
imports=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each module as the linter should see it: its qmldir and type descriptions, with the source files
# of its room's qml/ folder at their place (the room's path is the module's, in lower case:
# Quorvelle.Dock.Kit is dock/kit). The resources the qmldir prefers are not there for the linter.
while IFS= read -r qmldir; do
  folder=$(dirname "$qmldir")
  place=${folder#"$module"/}
  mkdir -p "$work/$place"
  sed -e '/^prefer /d' "$qmldir" >"$work/$place/qmldir"
  for types in "$folder"/*.qmltypes; do
    [ -e "$types" ] && ln -s "$types" "$work/$place/"
  done
  room=$(echo "${place#Quorvelle}" | sed 's|^/||' | tr '[:upper:]' '[:lower:]')
  if [ -n "$room" ] && [ -d "$sources/$room/qml" ]; then
    ln -s "$sources/$room/qml" "$work/$place/qml"
  fi
done < <(find "$module/Quorvelle" -name qmldir | sort)
cd "$sources"
files=()
while IFS= read -r file; do files+=("$file"); done < <(find . -path './*/qml/*.qml' -printf '%P\n' | sort)
judged=(alias deprecated import inheritance-cycle property required signal type unqualified with)
unjudged=(compiler controls-sanity deferred-property-id multiline-strings multiple-attached-objects plugin
          unused-imports)
# "<file>: <message>" of the reports that are the linter's own gaps.
known=(
  # Instantiator comes with QtQuick's own import of QtQml.Models, which the linter does not follow,
  # so it knows neither the type nor its signals.
  "clipboard/qml/ClipCard.qml: Instantiator was not found"
  "clipboard/qml/ClipCard.qml: no matching signal found for handler \"onObject"
  "diskdoctor/qml/SourceMenu.qml: Instantiator was not found"
  "diskdoctor/qml/SourceMenu.qml: no matching signal found for handler \"onObject"
  "tools/qml/ModeButton.qml: Instantiator was not found"
  "tools/qml/ModeButton.qml: no matching signal found for handler \"onObject"
  "translate/qml/LanguageMenu.qml: Instantiator was not found"
  "translate/qml/LanguageMenu.qml: no matching signal found for handler \"onObject"
  # QtQuick exports the standard keys as a value type's enum, which the linter does not look up.
  "clipboard/qml/ClipboardShelf.qml: Unqualified access: StandardKey"
  # The same gap seen from the type category: the Instantiator's model is a property of a type the
  # linter does not know.
  "clipboard/qml/ClipCard.qml: Binding assigned to \"model\""
  "diskdoctor/qml/SourceMenu.qml: Binding assigned to \"model\""
  "tools/qml/ModeButton.qml: Binding assigned to \"model\""
  "translate/qml/LanguageMenu.qml: Binding assigned to \"model\""
  # The linter does not follow an alias to a font into its grouped properties.
  "dock/qml/PanelComboBox.qml: unknown grouped property scope font"
  "dock/qml/PanelComboBox.qml: Binding assigned to \"pixelSize\""
  # The row's settings derive from ServiceAddressSettings, whose members the linter does not
  # reach from the derived C++ type.
  "settings/qml/BuddySettings.qml: Property \"refresh\" not found on type \"quorvelle::LanguageModelSettings\""
  "settings/qml/LanguageModelRow.qml: Property \"refresh\" not found on type \"quorvelle::LanguageModelSettings\""
  # The list models' C++ base, QAbstractItemModel, is in no type description the linter reads.
  "extras/qml/BookmarksPanel.qml: QAbstractItemModel was not found"
  "extras/qml/HabitsPanel.qml: QAbstractItemModel was not found"
  "extras/qml/ShortcutsPanel.qml: QAbstractItemModel was not found"
  "extras/qml/TodoPanel.qml: QAbstractItemModel was not found"
  "screennotes/qml/ReviewCanvas.qml: QAbstractItemModel was not found"
  "screennotes/qml/ReviewNotesList.qml: QAbstractItemModel was not found"
)
# Files whose components stay unbound: Qt 6.4's Loader, and a list's header, footer, highlight and
# section delegates, cannot make a component bound to its file ("Cannot instantiate bound component
# outside its creation context"), so a file with a component made that way, or one that hands its
# components to such a maker in another file, keeps them unbound. Their components still reach the
# file's own ids by name; only those reports are let through, so a misspelt id or a model role read
# as a context name still fails.
unbound=(
  assistant/qml/AssistantThread.qml buddy/qml/AnimationView.qml buddy/qml/BuddyPreview.qml
  buddy/qml/BuddyWidget.qml calendar/qml/AgendaWidget.qml calendar/qml/NextEventWidget.qml
  clipboard/qml/ClipCard.qml clock/qml/PeriodProgressWidget.qml diskdoctor/qml/DiskDoctorView.qml
  diskdoctor/qml/DiskSimpleScreen.qml diskdoctor/qml/DoctorBuddy.qml diskdoctor/qml/FindingCard.qml
  extras/qml/BookmarksPanel.qml extras/qml/BookmarksWidget.qml extras/qml/ExtraSettingsView.qml
  extras/qml/ExtraWidgetView.qml extras/qml/FolderPanel.qml extras/qml/HabitsPanel.qml
  extras/qml/TodoPanel.qml focus/qml/WaterSplash.qml media/qml/NowPlayingWidget.qml
  notices/qml/BuddyBubbleView.qml screennotes/qml/ReviewNotesList.qml screennotes/qml/ScreenNotesView.qml
  settings/qml/ProfilesSettings.qml settings/qml/SettingsView.qml system/qml/DiskActivityWidget.qml
  system/qml/GPUWidget.qml system/qml/LatencyWidget.qml system/qml/LiveWidgetView.qml
  system/qml/MemoryPressureWidget.qml system/qml/ThermalWidget.qml
  tools/qml/GitStatusPanel.qml tools/qml/ToolSettingsView.qml tools/qml/ToolWidgetView.qml
  weather/qml/WeatherIcon.qml
)
# The type category's reports that are Qt 6.4's gaps rather than a name the type lacks, by message:
# a JavaScript function held in a property, a C++ property's type or base it cannot place, a value
# it types only by what holds it (a Loader's item, an item of a list, Qt.application, a map, a list
# or any object: the names read on it belong to a type the linter cannot see).
untyped=(
  'is a (variant|QJSValue) property\. It may or may not be a method'
  '^Warning: [^:]+:[0-9]+:[0-9]+: (Type )?.?[A-Za-z_.:]+.? is used but it is not resolved$'
  'Cannot assign binding of type '
  'Type "[^"]+" of property "[^"]+" not found\. This is likely due to a missing dependency entry'
  'Type is a list\. You cannot access '
  'not found on type "(QObject|QQuickItem|QQmlApplication|QVariantMap|QVariantList|QStringList)"$'
)
levels=()
for category in "${judged[@]}"; do levels+=("--$category" warning); done
for category in "${unjudged[@]}"; do levels+=("--$category" disable); done
lint() { "$qmllint" --ignore-settings -I "$work" -I "$imports" "${levels[@]}" "$@"; }

# The reports of a run, less the known ones: a report is a "Warning: " or "Error: " line naming its
# file; the lines after it show the code. An unqualified access is told by the name it reads, which
# the linter shows only in the code below it, at the report's column.
reports() {
  local line code entry file message known_report column name
  while IFS= read -r line; do
    [[ $line == Warning:* || $line == Error:* ]] || continue
    if [[ $line =~ ^[A-Za-z]+:\ ([^:]+):[0-9]+:([0-9]+):\ Unqualified\ access$ ]]; then
      file=${BASH_REMATCH[1]}
      column=${BASH_REMATCH[2]}
      IFS= read -r code || code=
      name=${code:column-1}
      if [[ $name =~ ^[A-Za-z_$][A-Za-z0-9_$]* ]]; then
        name=${BASH_REMATCH[0]}
        line+=": $name"
        if [[ " ${unbound[*]} " == *" $file "* ]] && grep -Eq "^[[:space:]]*id: $name[[:space:]]*\$" "$file"; then
          continue
        fi
      fi
    fi
    known_report=0
    for entry in "${untyped[@]}"; do
      if [[ $line =~ $entry ]]; then
        known_report=1
        break
      fi
    done
    ((known_report)) && continue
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
  if [[ $(cd "$work" && { lint Planted.qml 2>&1 || true; } | reports) != *"$expected"* ]]; then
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
plant "a misspelt property" 'Binding assigned to "widht"' "    widht: 3"
plant "a misspelt grouped property" 'Binding assigned to "fil"' "    Item { anchors.fil: parent }"
plant "a misspelt property read through an id" 'Property "widht" not found on type "Item"' \
  "    id: root
    property real span: root.widht"
plant "a misspelt method" 'Property "forceActiveFocuss" not found on type "Item"' \
  "    id: root
    function go() { root.forceActiveFocuss(); }"
plant "a misspelt enum" 'Property "AlignHCentre" not found on type "QQuickText"' \
  "    Text { horizontalAlignment: Text.AlignHCentre }"
plant "a misspelt property of a type of the module" 'Property "isDrwn" not found on type "BarTile"' \
  "    property BarTile tile: null
    property bool drawn: tile.isDrwn"
plant "a model role read as a context name" "Unqualified access: modelData" \
  "    Repeater {
        model: 2
        Text { text: modelData }
    }"
plant "an outer id reached from a component not bound to its file" "Unqualified access: outer" \
  "    id: outer
    property string label
    Repeater {
        model: 2
        Text { required property int index; text: outer.label + index }
    }"

# A file whose components stay unbound lets through its own ids, and nothing else.
unbound+=(Planted.qml)
plant "a misspelt id in a file whose components stay unbound" "Unqualified access: outr" \
  "    id: outer
    property string label
    Component { Text { text: outer.label } }
    Component { Text { text: outr.label } }"
if [[ $(cd "$work" && { lint Planted.qml 2>&1 || true; } | reports) == *"Unqualified access: outer"* ]]; then
  echo "FAIL: an unbound file's own id, reached from its component, was not let through" >&2
  exit 1
fi
unset 'unbound[-1]'

cd "$work/Quorvelle"
lint "${files[@]}" >"$work/report" 2>&1 || true
if [[ -n $(reports <"$work/report") ]]; then
  echo "FAIL: QML files the linter warns about:" >&2
  reports <"$work/report" >&2
  exit 1
fi
echo "the linter finds nothing in ${#files[@]} QML files (${judged[*]}) but the ${#known[@]} known reports and the own ids that the components of ${#unbound[@]} unbound files reach"
