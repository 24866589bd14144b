import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The focus sessions of each day of this week as small bars, with the week's total: today's bar
// full orange, other days with sessions half orange, days without a faint stub. The days follow the
// locale's first weekday. Redrawn every minute; no click.
Item {
    id: root

    // Day key -> sessions completed that day.
    property var history: ({})
    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: ExtraTimeFigures.focusWeek(history, now)
    readonly property color tint: SystemColors.orange

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 156

        Row {
            spacing: 10
            bottomPadding: 2

            Column {
                width: 52
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                spacing: 1

                CardHeader {
                    symbol: "chart.bar.xaxis"
                    title: "Focus"
                    tint: root.tint
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "total"
                    // A hand-edited history can hold counts far wider than the column.
                    width: parent.width
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    elide: Text.ElideRight
                    text: root.figures.total
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                TileCaption {
                    text: "this week"
                }
            }

            Item {
                width: bars.width
                height: 38
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2

                Row {
                    id: bars

                    anchors.bottom: parent.bottom
                    spacing: 4

                    Repeater {
                        model: root.figures.bars

                        Column {
                            id: day

                            required property var modelData

                            anchors.bottom: parent.bottom
                            spacing: 2

                            Rectangle {
                                objectName: "bar"
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 6
                                height: day.modelData.height
                                radius: 3
                                color: day.modelData.tone === "empty" ? Qt.rgba(1, 1, 1, 0.12)
                                     : day.modelData.tone === "today" ? root.tint
                                     : Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.5)
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "label"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: day.modelData.label
                                color: day.modelData.isToday ? "white" : Qt.rgba(1, 1, 1, 0.45)
                                font.pixelSize: 7
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "help"
        shown: hover.hovered && text !== ""
        text: root.figures.help
    }
}
