import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The password generator: the stored length, and a button that copies a new password kept out of
// the clipboard history. A click elsewhere on the tile opens its settings (the bar does that).
Item {
    id: root

    required property int length
    // Makes, copies and announces a new password; null in a preview that must not copy.
    property var copyPassword: null
    // Passwords copied while the tile lives; each one pops the button.
    property int copies: 0

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    function copyNew() {
        copies += 1;
        if (copyPassword)
            copyPassword();
    }

    // The copy button takes its own clicks before the tile's.
    function ownsPress(x: real, y: real): bool {
        return button.contains(button.mapFromItem(root, x, y));
    }

    DockTile {
        id: tile

        fixedWidth: 128

        Row {
            spacing: 10

            Column {
                width: 64
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                CardHeader {
                    symbol: "key.fill"
                    title: "Password"
                    tint: SystemColors.orange
                }

                Row {
                    spacing: 3

                    Text {
                        id: lengthText
                        textFormat: Text.PlainText

                        objectName: "length"
                        text: root.length
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }

                    Text {
                        anchors.baseline: lengthText.baseline
                        text: "chars"
                        color: SystemColors.secondaryText
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                    }
                }
            }

            Item {
                id: button

                objectName: "copyButton"
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter

                Rectangle {
                    id: disc

                    anchors.fill: parent
                    radius: width / 2
                    color: SystemColors.orange

                    Symbol {
                        anchors.centerIn: parent
                        name: "doc.on.doc.fill"
                        size: 11
                        font.bold: true
                        color: "white"
                    }
                }

                PopOnTap {
                    target: disc
                    trigger: root.copies
                }

                ButtonBase {
                    id: area

                    anchors.fill: parent
                    accessibleName: "Copy a new password"
                    hoverEnabled: false
                    onClicked: root.copyNew()
                }

                HoverHandler {
                    id: hover
                }

                PanelToolTip {
                    shown: hover.hovered
                    text: "Copy a new password"
                }
            }
        }
    }
}
