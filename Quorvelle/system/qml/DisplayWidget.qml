import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The primary display as the user sees it: its size in points, its scale, refresh rate and pixels.
Item {
    id: root

    // A fixed DisplayInfo (a test's); undefined samples the primary screen whenever the tile is
    // drawn anew.
    property var sample

    // Taken again when the bar comes back or a screen comes or goes.
    readonly property var info: sample !== undefined ? sample
                                : (WidgetEnvironment.widgetsActive, Qt.application.screens.length, DeviceFigures.display())
    readonly property bool hasInfo: info !== undefined && info !== null

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    DockTile {
        id: tile

        fixedWidth: 170

        Column {
            width: 146
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "display"
                title: root.hasInfo ? root.info.title : "Display"
                tint: SystemColors.teal
            }

            Row {
                spacing: 3

                Text {
                    id: size
                    textFormat: Text.PlainText

                    objectName: "size"
                    text: root.hasInfo ? root.info.pointSize : "—"
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "scale"
                    anchors.baseline: size.baseline
                    text: root.hasInfo ? root.info.scaleText : ""
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }

            TileCaption {
                objectName: "caption"
                width: parent.width
                text: root.hasInfo ? root.info.caption : " "
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: "The resolution the display looks like, its refresh rate and its scale"
    }
}
