import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// How long until the weekend (Friday 17:00) with the working week's progress, or that it is the
// weekend. Redrawn every minute.
Item {
    id: root

    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: TimeTileFigures.weekend(now)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 132

        Column {
            width: 108
            spacing: 3

            CardHeader {
                symbol: "beach.umbrella.fill"
                title: root.figures.isWeekend ? "Weekend" : "Weekend in"
                tint: SystemColors.orange
            }

            Text {
                objectName: "weekendText"
                visible: root.figures.isWeekend
                text: "It's the weekend"
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                maximumLineCount: 1
            }

            Text {
                visible: root.figures.isWeekend
                text: "Until Monday"
                color: SystemColors.secondaryText
                font.pixelSize: 9
                font.weight: Font.Medium
            }

            Row {
                visible: !root.figures.isWeekend
                spacing: 3

                Text {
                    id: left
                    textFormat: Text.PlainText

                    objectName: "left"
                    text: root.figures.left
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }

                Text {
                    anchors.baseline: left.baseline
                    text: "to go"
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }

            Meter {
                objectName: "meter"
                visible: !root.figures.isWeekend
                width: 108
                fraction: root.figures.progress
                tint: SystemColors.orange
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "tileToolTip"
        shown: hover.hovered
        text: "The weekend starts on Friday at 17:00"
    }
}
