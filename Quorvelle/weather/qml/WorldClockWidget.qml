pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Time
import Quorvelle.Dock
import Quorvelle.Weather

// The bar's world-clock tile: one row per chosen city, its short label and its time of day, all
// rows drawn from the same one-second tick. A click opens the world-clock settings (the bar's
// dispatch does that).
BarTile {
    id: root

    required property WorldClockZones zones

    // The moment the rows are drawn for.
    property date now: new Date()

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 100

        Column {
            spacing: 3

            Repeater {
                model: root.zones.cities

                Row {
                    id: row

                    required property var modelData

                    spacing: 6

                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        text: row.modelData.label
                        color: Qt.rgba(0.62, 0.60, 1.0, 1)
                        font.pixelSize: 9
                        font.bold: true
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "time-" + row.modelData.label
                        anchors.verticalCenter: parent.verticalCenter
                        text: TimeOfDay.inZone(root.now, row.modelData.identifier)
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
