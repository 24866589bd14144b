pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock
import Quorvelle.Weather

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
                        textFormat: Text.PlainText
                        text: "City " + (slotRow.index + 1)
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }

                    Item { Layout.fillWidth: true }

                    PanelComboBox {
                        objectName: "city" + slotRow.index
                        accessibleName: "City " + (slotRow.index + 1)
                        Layout.preferredWidth: 170
                        Layout.preferredHeight: 26
                        model: root.zones.all
                        textRole: "name"
                        currentIndex: root.zones.all.findIndex(city => city.identifier === slotRow.chosen)
                        onActivated: index => root.zones.choose(slotRow.index, root.zones.all[index].identifier)
                    }
                }
            }
        }
    }
}
