pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// The time as six columns of binary dots, one per digit (hours, minutes, seconds), with the time in
// small figures below. Redrawn every second.
Item {
    id: root

    // The moment of the current tick.
    property date now: new Date()

    readonly property var clock: TimeTileFigures.binaryClock(now)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 112

        Column {
            spacing: 3

            Row {
                objectName: "columns"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3

                Repeater {
                    model: 6

                    // Bottom-aligned, so the dots worth 1 form one row across the columns; the
                    // hour and minute pairs keep 5 points apart.
                    Item {
                        id: column

                        required property int index

                        readonly property var dots: root.clock.columns[index]

                        width: 7 + (index === 1 || index === 3 ? 5 : 0)
                        height: 4 * 7 + 3 * 3

                        Column {
                            anchors.bottom: parent.bottom
                            spacing: 3

                            Repeater {
                                model: column.dots

                                Rectangle {
                                    required property bool modelData

                                    objectName: "dot"
                                    width: 7
                                    height: 7
                                    radius: 3.5
                                    color: modelData ? SystemColors.green : Qt.rgba(1, 1, 1, 0.13)
                                }
                            }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "time"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.clock.text
                color: Qt.rgba(1, 1, 1, 0.55)
                font.family: "monospace"
                font.pixelSize: 8
                font.weight: Font.DemiBold
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "tileToolTip"
        shown: hover.hovered
        text: "Each column is one digit of the time. Dots are worth 8, 4, 2 and 1 from the top."
    }
}
