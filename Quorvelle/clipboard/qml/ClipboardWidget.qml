import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clipboard

// The clipboard history at a glance: how many clips it holds and either that count again or the
// newest clip's text. A click opens the clipboard shelf, or hides it when it is showing.
BarTile {
    id: root

    required property ClipboardModel clipboard
    property bool showsPreview: false

    signal action()

    readonly property int count: root.clipboard.clipCount
    readonly property string mainLine: {
        if (!root.showsPreview)
            return Plural.count(root.count, "clip", "clips");
        if (root.count === 0)
            return "Nothing copied yet";
        // One line shows far less than this; a clip can be megabytes long.
        const text = root.clipboard.newestText;
        return text === undefined ? "Image" : text.slice(0, 400);
    }

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    PressStyle {
        id: press

        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 140

            Column {
                width: 116
                spacing: 3

                CardHeader {
                    symbol: "doc.on.clipboard.fill"
                    title: "Clipboard \u00b7 " + root.count
                    tint: SystemColors.blue
                }

                Text {
                    objectName: "mainLine"
                    width: parent.width
                    text: root.mainLine
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                    font.bold: true
                    wrapMode: Text.NoWrap
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                Text {
                    text: "Alt+Super+V to open"
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                }
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: parent
        accessibleName: "Clipboard"
        hoverEnabled: true
        onClicked: root.action()
    }

    PanelToolTip {
        shown: area.hovered
        text: "Clipboard (Alt+Super+V)"
    }
}
