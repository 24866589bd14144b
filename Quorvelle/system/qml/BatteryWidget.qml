import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The battery's charge with a level symbol and a meter, red when low and yellow while charging; on
// a machine without a battery, the power adapter. Read afresh every minute while shown.
BarTile {
    id: root

    required property BatteryReader reader

    // Read again on every tick of the timeline. Not a binding that merely mentions timeline.date:
    // the compiled binding drops a read whose value is unused, and with it the dependency.
    property var face: reader.readBatteryLevel()
    readonly property color tint: SystemColors.named(face.tint)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 60
        onDateChanged: root.face = root.reader.readBatteryLevel()
    }

    DockTile {
        id: frame

        fixedWidth: 100

        Column {
            width: 76
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: root.face.symbol
                title: root.face.title
                tint: root.tint
            }

            Text {
                textFormat: Text.PlainText
                objectName: "value"
                text: root.face.value
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }

            Meter {
                objectName: "meter"
                width: 76
                fraction: root.face.fraction
                tint: root.tint
            }
        }
    }
}
