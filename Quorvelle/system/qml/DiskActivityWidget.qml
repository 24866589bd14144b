import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// Read and write speed of all disks over the last 40 readings, both on one scale, with the current
// rates under the chart.
Item {
    id: root

    required property Sampler activity
    property var refresh: null

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 2
        action: root.refresh
    }

    component RateItem: Row {
        id: item

        required property string symbol
        required property color tint
        required property string rate

        spacing: 3

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: item.symbol
            size: 8
            color: item.tint
            font.bold: true
        }

        Text {
            textFormat: Text.PlainText
            objectName: "rate"
            anchors.verticalCenter: parent.verticalCenter
            text: item.rate
            color: "white"
            font.pixelSize: 9
            font.weight: Font.DemiBold
            maximumLineCount: 1
        }
    }

    SeriesTile {
        id: tile

        symbol: "cylinder.split.1x2.fill"
        title: "Disk Activity"
        tint: SystemColors.cyan
        value: ""
        series: [LiveFigures.diskReads(root.activity.history), LiveFigures.diskWrites(root.activity.history)]
        colors: [SystemColors.cyan, SystemColors.purple]
        caption: Component {
            Row {
                spacing: 8

                RateItem {
                    objectName: "read"
                    symbol: "arrow.down"
                    tint: SystemColors.cyan
                    rate: LiveFigures.diskReadRate(root.activity.value)
                }
                RateItem {
                    objectName: "write"
                    symbol: "arrow.up"
                    tint: SystemColors.purple
                    rate: LiveFigures.diskWriteRate(root.activity.value)
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "tileToolTip"
        shown: hover.hovered
        text: "Read (blue) and write (purple) speed of all disks"
    }
}
