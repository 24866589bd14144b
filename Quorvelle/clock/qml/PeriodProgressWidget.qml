import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// How much of today or of this year has gone: the day as a ring with "Day 75%", the year as its
// number, "50% done" and a meter. Redrawn every second.
BarTile {
    id: root

    // "day" or "year"; any other period is drawn as the year.
    property string component: "day"
    // The moment of the current tick.
    property date now: new Date()

    readonly property bool isDay: component === "day"
    readonly property var figures: TimeTileFigures.periodProgress(now, !isDay)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: root.isDay ? 64 : 112

        Loader {
            sourceComponent: root.isDay ? dayLayout : yearLayout
        }
    }

    Component {
        id: dayLayout

        Column {
            spacing: 2

            Ring {
                objectName: "ring"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 32
                fraction: root.figures.fraction
                color: SystemColors.yellow
                lineWidth: 5

                Symbol {
                    name: "sun.max.fill"
                    size: 11
                    color: SystemColors.yellow
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "percent"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Day " + UserLocale.percent(root.figures.percent)
                color: SystemColors.secondaryText
                font.pixelSize: 8
                font.weight: Font.Bold
            }
        }
    }

    Component {
        id: yearLayout

        Column {
            width: 88
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "chart.bar.fill"
                title: root.figures.title
                tint: SystemColors.purple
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
                    text: "done"
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }

            Meter {
                objectName: "meter"
                width: 88
                fraction: root.figures.fraction
                tint: SystemColors.purple
            }
        }
    }
}
