import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The quotation of the day with its author; a click copies it. Redrawn every 60 s, so the
// quotation changes at the first redraw after local midnight.
Item {
    id: root

    // A function taking the text to copy, or null.
    property var copy: null

    readonly property var quote: FeedFigures.quote(timeline.date)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 60
    }

    PressStyle {
        width: frame.implicitWidth
        height: frame.implicitHeight
        pressScale: 0.95
        cornerRadius: 15
        pressed: area.pressed

        DockTile {
            id: frame

            fixedWidth: 240

            Column {
                width: 216
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: "quote.opening"
                    title: root.quote.author
                    tint: SystemColors.indigo
                }

                Text {
                    objectName: "text"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.quote.text
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: "Copy the quote"
        hoverEnabled: true
        onClicked: {
            if (typeof root.copy === "function")
                root.copy(root.quote.copy);
        }
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: area.hovered
        text: root.quote.help
    }
}
