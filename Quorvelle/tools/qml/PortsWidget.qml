pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// The TCP ports programs listen on: how many, and a button for each of the first three that opens
// it in the browser. Asked again every 5 seconds while the bar is shown.
Item {
    id: root

    required property string phase
    property string messageTitle: ""
    property string messageDetail: ""
    property var value
    property var refresh: null
    // Opens a port's page (given the port number); null in previews.
    property var open: null

    readonly property var figures: ToolTileFigures.ports(phase, messageTitle, messageDetail, value)
    // A button under the pointer shows its own tooltip instead of the tile's.
    property int hoveredButtons: 0

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 5
        action: root.refresh
    }

    // The buttons take their own presses; the rest of the tile only explains itself.
    function ownsPress(x: real, y: real): bool {
        const row = buttons.mapFromItem(root, x, y);
        return buttons.visible && buttons.contains(row);
    }

    DockTile {
        id: tile

        fixedWidth: 210

        Column {
            width: 186
            spacing: 4

            CardHeader {
                objectName: "header"
                symbol: "server.rack"
                title: root.figures.title
                tint: SystemColors.green
            }

            Row {
                id: buttons

                objectName: "buttons"
                visible: root.figures.ports.length > 0
                spacing: 4

                Repeater {
                    model: root.figures.ports

                    PortButton {
                        required property var modelData

                        figures: ToolTileFigures.port(modelData)
                        open: root.open
                        onHoveredChanged: root.hoveredButtons += hovered ? 1 : -1
                    }
                }
            }

            Text {
                objectName: "headline"
                visible: root.figures.headline !== ""
                width: parent.width
                textFormat: Text.PlainText
                text: root.figures.headline
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "detail"
                visible: root.phase !== "ready"
                width: parent.width
                textFormat: Text.PlainText
                text: root.figures.detail
                color: SystemColors.secondaryText
                font.pixelSize: 9
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered && root.hoveredButtons === 0
        text: root.figures.tooltip
    }
}
