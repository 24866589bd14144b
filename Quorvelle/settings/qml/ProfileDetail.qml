pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle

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
            focus: true

            function placeAt(y: real): int {
                return Math.max(0, Math.min(items.length, Math.round(y / rowHeight)));
            }

            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) && root.chosenItem !== "") {
                    root.profiles.deleteItem(root.chosenItem);
                    root.chosenItem = "";
                    event.accepted = true;
                }
            }

            Repeater {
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
                        onPressed: {
                            root.chosenItem = entry.modelData.id;
                            entries.forceActiveFocus();
                        }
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
