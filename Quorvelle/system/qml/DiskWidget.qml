import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The start-up disk's free space, with a meter of the used share that turns red above 90 %. The
// header names what Disk Doctor could free, once it has a figure.
BarTile {
    id: root

    required property SystemMonitor system
    // Bytes Disk Doctor could free; undefined while it has no figure.
    property var freeableBytes: undefined

    readonly property real used: TileFigures.diskUsedFraction(system.diskFreeBytes, system.diskTotalBytes)
    readonly property color tint: TileFigures.isDiskNearlyFull(used) ? SystemColors.red : SystemColors.blue
    readonly property string headerTitle: freeableBytes !== undefined && freeableBytes >= 1
        ? TileFigures.byteCount(freeableBytes) + " to free" : "Disk"

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 124

        Column {
            width: 100
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "internaldrive.fill"
                title: root.headerTitle
                tint: root.tint
            }

            Row {
                spacing: 3

                Text {
                    id: number
                    textFormat: Text.PlainText

                    objectName: "freeNumber"
                    text: TileFigures.byteCountNumber(root.system.diskFreeBytes)
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "freeUnit"
                    anchors.baseline: number.baseline
                    text: TileFigures.byteCountUnit(root.system.diskFreeBytes) + " free"
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }

            Meter {
                objectName: "meter"
                width: 100
                fraction: root.used
                tint: root.tint
            }
        }
    }
}
