pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// Tonight's moon: its lit shape, the phase's name, how much of it is lit and the next full moon.
// Redrawn every ten minutes.
Item {
    id: root

    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: TimeTileFigures.moon(now)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 600
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 150

        Row {
            spacing: 9

            MoonDisc {
                objectName: "disc"
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                fraction: root.figures.fraction
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 81

                // "Waxing Crescent" is wider than the column at 9 points in the bundled font: it
                // shrinks to fit rather than lose its last letters.
                Text {
                    textFormat: Text.PlainText
                    objectName: "name"
                    width: parent.width
                    text: root.figures.name
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                Row {
                    spacing: 3

                    Text {
                        id: percent
                        textFormat: Text.PlainText

                        objectName: "percent"
                        text: UserLocale.percent(root.figures.percent)
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }

                    Text {
                        anchors.baseline: percent.baseline
                        text: "lit"
                        color: SystemColors.secondaryText
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "nextFull"
                    width: parent.width
                    text: root.figures.nextFull
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: root.figures.help
    }
}
