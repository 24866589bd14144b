import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The Wi-Fi link: the network, its signal and signal-to-noise ratio, and four signal bars.
Item {
    id: root

    // A WiFiReading; undefined before the first reading.
    property var reading
    // The computer has no Wi-Fi device.
    property bool isUnavailable: false
    property var refresh: null

    readonly property var figures: DeviceFigures.wifi(reading, isUnavailable)
    readonly property color tint: SystemColors.named(figures.tint)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 5
        action: root.refresh
    }

    DockTile {
        id: tile

        fixedWidth: 160

        Column {
            width: 136
            spacing: 3

            Item {
                width: parent.width
                height: Math.max(header.implicitHeight, bars.implicitHeight)

                CardHeader {
                    id: header

                    objectName: "header"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: root.figures.symbol
                    title: root.figures.title
                    tint: root.tint
                }

                SignalBars {
                    id: bars

                    objectName: "signalBars"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    bars: root.figures.bars
                    tint: root.tint
                }
            }

            Text {
                objectName: "headline"
                width: parent.width
                // A network's name is chosen by whoever runs it: shown as text, never as markup.
                textFormat: Text.PlainText
                text: root.figures.headline
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
            }

            TileCaption {
                objectName: "caption"
                width: parent.width
                text: root.figures.caption
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: hover.hovered
        text: root.figures.help
    }
}
