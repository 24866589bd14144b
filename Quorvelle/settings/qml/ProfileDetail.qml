pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Settings

// One profile's name, the displays that make it active and its bar entries, edited in place.
// Everything goes through the editor, which finds the profile by its id at every use.
SettingsForm {
    id: root

    required property ProfilesEditor profiles
    // The entry chosen for the Delete key, by id.
    property string chosenItem

    SettingsSection {
        width: parent.width

        SettingsValueRow {
            label: "Name"

            PanelTextField {
                objectName: "profileName"
                width: 220
                text: root.profiles.detailName
                onTextEdited: {
                    root.profiles.setName(text);
                    text = Qt.binding(() => root.profiles.detailName);
                }
            }
        }
        SettingsValueRow {
            label: "Activate automatically"

            PanelComboBox {
                id: trigger

                objectName: "trigger"
                // Wide enough for its longest entry and the box's padding, so the closed box never
                // cuts the choice short.
                width: Math.max(220, Math.ceil(longestTrigger.advanceWidth) + 34)
                model: ["Built-in display only", "External display connected", "Never (pin from the status menu)"]
                currentIndex: root.profiles.detailTrigger
                onActivated: index => root.profiles.setTrigger(index)

                TextMetrics {
                    id: longestTrigger

                    font: trigger.font
                    text: "Never (pin from the status menu)"
                }
            }
        }
    }

    SettingsSection {
        width: parent.width
        header: "Widgets"

        Item {
            id: entries

            readonly property real rowHeight: 28
            readonly property var items: root.profiles.detailItems
            // Where a dragged row would land, as a place before the move; -1 while nothing is dragged.
            property int dropPlace: -1

            objectName: "entries"
            width: parent.width
            height: Math.max(160, items.length * rowHeight) + 4

            function placeAt(y: real): int {
                return Math.max(0, Math.min(items.length, Math.round(y / rowHeight)));
            }

            // The place of the chosen entry; -1 when none is.
            function chosenIndex(): int {
                return items.findIndex(item => item.id === root.chosenItem);
            }

            // Chooses the entry at `index` and gives it the keyboard.
            function choose(index: int) {
                const row = rows.itemAt(index);
                if (!row)
                    return;
                root.chosenItem = items[index].id;
                row.forceActiveFocus(Qt.TabFocusReason);
            }

            // The keys of the entry with the keyboard: the arrows choose among the entries, Delete
            // removes the chosen one. One entry is in the window's Tab order (the chosen one, else
            // the first), so Tab enters the list and leaves it in one step.
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) && root.chosenItem !== "") {
                    const at = entries.chosenIndex();
                    root.profiles.deleteItem(root.chosenItem);
                    root.chosenItem = "";
                    event.accepted = true;
                    // The keyboard stays in the list, on the entry that took the removed one's place.
                    Qt.callLater(() => entries.choose(Math.min(at, entries.items.length - 1)));
                } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    const at = entries.chosenIndex();
                    entries.choose(Math.max(0, Math.min(items.length - 1, at + (event.key === Qt.Key_Down ? 1 : at < 0 ? 0 : -1))));
                    event.accepted = true;
                }
            }

            Repeater {
                id: rows

                model: entries.items

                delegate: Item {
                    id: entry

                    required property var modelData
                    required property int index
                    readonly property bool known: DockWidgetCatalogue.contains(modelData.widget)

                    objectName: "entry-" + index
                    y: index * entries.rowHeight + 2
                    width: entries.width
                    height: entries.rowHeight
                    activeFocusOnTab: root.chosenItem === entry.modelData.id
                        || (entry.index === 0 && entries.chosenIndex() < 0)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            root.chosenItem = entry.modelData.id;
                    }

                    Accessible.role: Accessible.ListItem
                    Accessible.name: entry.known ? DockWidgetCatalogue.title(entry.modelData.widget) : entry.modelData.widget
                    Accessible.selectable: true
                    Accessible.selected: root.chosenItem === entry.modelData.id
                    Accessible.onPressAction: entries.choose(entry.index)

                    FocusRing {
                        cornerRadius: 5
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 5
                        color: root.chosenItem === entry.modelData.id ? PanelStyle.highlight : "transparent"
                    }
                    Row {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        visible: entry.known

                        Symbol {
                            width: 20
                            height: 20
                            size: 15
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.known ? DockWidgetCatalogue.symbol(entry.modelData.widget) : ""
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.known ? DockWidgetCatalogue.title(entry.modelData.widget) : ""
                            textFormat: Text.PlainText
                            font.pixelSize: PanelStyle.fontSize
                            color: PanelStyle.text
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Widget"
                            font.pixelSize: 11
                            color: Qt.rgba(1, 1, 1, 0.55)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        preventStealing: true
                        onPressed: entries.choose(entry.index)
                        onPositionChanged: mouse => {
                            const y = mapToItem(entries, mouse.x, mouse.y).y;
                            entries.dropPlace = Math.abs(y - (entry.y + entry.height / 2)) > entries.rowHeight / 2
                                ? entries.placeAt(y) : -1;
                        }
                        onReleased: mouse => {
                            const place = entries.dropPlace;
                            entries.dropPlace = -1;
                            if (place >= 0)
                                root.profiles.moveItem(entry.index, place);
                        }
                    }
                }
            }

            // The line where a dragged row will land.
            Rectangle {
                visible: entries.dropPlace >= 0
                y: entries.dropPlace * entries.rowHeight + 1
                width: parent.width
                height: 2
                radius: 1
                color: PanelStyle.focusRing
            }
        }
    }

    SettingsCaption {
        width: parent.width
        text: "Drag to reorder. Select and press Delete to remove. Add widgets from Customize Bar in the bar's menu."
    }
}
