import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorvelle

// The world-clock settings: the two cities of the tile, each picked from the ten built-in cities.
// A row shows no city while its zone is missing or not among them; a choice is saved at once.
Item {
    id: root

    required property WorldClockZones zones

    implicitWidth: 308
    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: parent.width
        spacing: 10

        Repeater {
            model: 2

            Rectangle {
                id: slotRow

                required property int index
                readonly property string chosen: index < root.zones.identifiers.length
                    ? root.zones.identifiers[index] : ""

                width: column.width
                height: 30 + 16
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.05)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8

                    Text {
                        text: "City " + (slotRow.index + 1)
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }

                    Item { Layout.fillWidth: true }

                    ComboBox {
                        id: picker

                        objectName: "city" + slotRow.index
                        Layout.preferredWidth: 170
                        Layout.preferredHeight: 26
                        model: root.zones.all
                        textRole: "name"
                        valueRole: "identifier"
                        displayText: currentIndex < 0 ? "" : currentText
                        font.pixelSize: 12
                        onActivated: index => root.zones.choose(slotRow.index, root.zones.all[index].identifier)

                        // Kept on the model's list, also after the picker's own change of it.
                        Binding {
                            target: picker
                            property: "currentIndex"
                            value: root.zones.all.findIndex(city => city.identifier === slotRow.chosen)
                        }

                        background: Rectangle {
                            radius: 6
                            color: picker.pressed ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.1)
                        }
                        indicator: Symbol {
                            x: picker.width - width - 6
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.up.chevron.down"
                            size: 12
                            color: Qt.rgba(1, 1, 1, 0.62)
                        }
                        contentItem: Text {
                            leftPadding: 8
                            rightPadding: 20
                            text: picker.displayText
                            color: "white"
                            font: picker.font
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
