import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// A small QR code of the clip text; the symbol instead when there is no text, the preview is off
// or the text is too long for a code. A click opens the tile's settings, where the code is large.
Item {
    id: root

    // The clip text, or undefined.
    property var text
    property bool showsPreview: true

    readonly property bool showsCode: code.hasImage

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    DockTile {
        id: tile

        fixedWidth: 64

        Column {
            spacing: 4

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.showsCode ? card.width : symbol.implicitWidth
                height: root.showsCode ? card.height : symbol.implicitHeight

                Rectangle {
                    id: card

                    visible: root.showsCode
                    width: code.implicitWidth + 4
                    height: code.implicitHeight + 4
                    radius: 3
                    color: "white"

                    QRCodeItem {
                        id: code

                        objectName: "code"
                        x: 2
                        y: 2
                        width: implicitWidth
                        height: implicitHeight
                        // Never made while the preview is off.
                        text: root.showsPreview ? root.text : undefined
                        side: 26
                    }
                }

                Symbol {
                    id: symbol

                    objectName: "symbol"
                    visible: !root.showsCode
                    name: "qrcode"
                    size: 18
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "QR Code"
                color: SystemColors.secondaryText
                font.pixelSize: 8
                font.bold: true
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: hover.hovered
        text: "A QR code of the clipboard text. Click to show it."
    }
}
