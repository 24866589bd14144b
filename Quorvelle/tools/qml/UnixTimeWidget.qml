import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// The Unix time, to the second; a click copies it. A Unix time on the clipboard shows as its date.
Item {
    id: root

    // The clipboard's text, or undefined.
    property var clipboardText
    // Copies a text (and says so).
    required property var copy

    property date now: new Date()
    readonly property string seconds: ToolTileFigures.unixSeconds(now)

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    PressStyle {
        id: press

        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 140

            Column {
                width: 116
                spacing: 3

                CardHeader {
                    symbol: "clock.arrow.circlepath"
                    title: "Unix Time"
                    tint: SystemColors.mint
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "seconds"
                    width: parent.width
                    text: root.seconds
                    color: "white"
                    font.pixelSize: 15
                    font.bold: true
                    font.family: "monospace"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                TileCaption {
                    objectName: "caption"
                    width: parent.width
                    text: ToolTileFigures.unixTimeCaption(root.clipboardText)
                }
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: press
        accessibleName: "Copy the Unix time"
        hoverEnabled: false
        onClicked: root.copy(root.seconds)
    }
}
