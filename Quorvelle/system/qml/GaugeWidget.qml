import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// A ring gauge with the value as a whole percentage inside and a title below: the processor and
// memory tiles. Above 85 % the ring turns red.
BarTile {
    id: root

    required property string title
    // A fraction, 0…1 in normal use.
    required property real value
    required property color tint

    readonly property color shownColor: TileFigures.isGaugeHigh(value) ? SystemColors.red : tint

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 64

        Column {
            spacing: 2

            Ring {
                objectName: "ring"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 32
                fraction: root.value
                color: root.shownColor
                lineWidth: 5

                Text {
                    textFormat: Text.PlainText
                    objectName: "percent"
                    text: TileFigures.percent(root.value)
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "title"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.title
                color: SystemColors.secondaryText
                font.pixelSize: 8
                font.bold: true
            }
        }
    }
}
