import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The current download and upload rates over the machine's own network links.
BarTile {
    id: root

    required property SystemMonitor system

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    component RateRow: Row {
        id: row

        required property string symbol
        required property color tint
        required property real rate

        spacing: 4

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: row.symbol
            size: 9
            color: row.tint
            font.bold: true
        }

        Text {
            textFormat: Text.PlainText
            objectName: "rate"
            anchors.verticalCenter: parent.verticalCenter
            text: TileFigures.rate(row.rate)
            color: "white"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            maximumLineCount: 1
        }
    }

    DockTile {
        id: frame

        fixedWidth: 100

        Column {
            width: 78
            spacing: 3

            CardHeader {
                symbol: "arrow.up.arrow.down"
                title: "Network"
                tint: SystemColors.cyan
            }

            RateRow {
                objectName: "download"
                symbol: "arrow.down"
                tint: SystemColors.cyan
                rate: root.system.downloadBytesPerSecond
            }

            RateRow {
                objectName: "upload"
                symbol: "arrow.up"
                tint: SystemColors.purple
                rate: root.system.uploadBytesPerSecond
            }
        }
    }
}
