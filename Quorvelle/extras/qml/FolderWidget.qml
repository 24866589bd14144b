import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The folder tile: the watched folder's name and how many visible items it holds, with a round
// button that opens it in the file manager; or the folder check's message ("Choose a folder",
// "Folder not found"). A click elsewhere on the tile opens its settings, where the folder is chosen.
Item {
    id: root

    // The folder check's state: "loading", "ready" (value: { name, count }) or "message".
    property string phase: "loading"
    property string messageTitle: ""
    property string messageDetail: ""
    property var value
    // The chosen folder's path; empty for none.
    property string path: ""
    // Asks the folder check again (unforced); null in the gallery.
    property var refresh: null
    // Opens the folder; null runs nothing.
    property var open: null

    readonly property bool isReady: phase === "ready" && value !== undefined && value !== null
    readonly property bool canOpen: path !== "" && isReady
    readonly property color tint: SystemColors.cyan

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // A press on the button belongs to the button, not to the tile's click.
    function ownsPress(x: real, y: real): bool {
        return button.visible && button.contains(button.mapFromItem(root, x, y));
    }

    ProbeRefresh {
        interval: 30
        action: root.refresh
    }

    DockTile {
        id: frame

        fixedWidth: 150

        Row {
            spacing: 8

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: root.canOpen ? 88 : 126
                spacing: 3

                CardHeader {
                    objectName: "header"
                    width: Math.min(implicitWidth, parent.width)
                    clip: true
                    symbol: "folder.fill"
                    title: root.isReady ? root.value.name : "Folder"
                    tint: root.tint
                }
                // Ready: the count and its unit on one baseline.
                Row {
                    visible: root.isReady
                    spacing: 3

                    Text {
                        id: count
                        textFormat: Text.PlainText

                        objectName: "count"
                        // The system font's digits are all of one width.
                        text: root.isReady ? String(root.value.count) : ""
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "unit"
                        anchors.baseline: count.baseline
                        text: root.isReady && root.value.count === 1 ? "item" : "items"
                        color: SystemColors.secondaryText
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                    }
                }
                // A message, or "Checking…" before the first check has ended.
                Text {
                    objectName: "messageTitle"
                    visible: !root.isReady
                    width: parent.width
                    // A folder's name comes from the disk: never markup.
                    textFormat: Text.PlainText
                    text: root.phase === "message" ? root.messageTitle : "Checking…"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                TileCaption {
                    objectName: "caption"
                    width: parent.width
                    textFormat: Text.PlainText
                    // A space keeps the line's height while checking.
                    text: root.isReady ? "Click ↗ to open" : root.phase === "message" ? root.messageDetail : " "
                }
            }

            TileRoundButton {
                id: button

                objectName: "openButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.canOpen
                symbol: "arrow.up.forward"
                tint: root.tint
                help: "Open in Files"
                trigger: 0
                action: () => {
                    if (typeof root.open === "function")
                        root.open();
                }
            }
        }
    }
}
