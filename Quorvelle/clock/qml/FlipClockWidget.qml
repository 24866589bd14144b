pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock
import Quorvelle.Clock

// Hours and minutes on four flip cards, in the locale's 12- or 24-hour cycle without a day period.
// Redrawn every second; a card turns only when its own digit changes.
Item {
    id: root

    // The moment of the current tick.
    property date now: new Date()

    readonly property var time: TimeTileFigures.flipTime(now)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 132

        Row {
            spacing: 3

            // Each card keeps its place in its two-character text, so it sees its own digit change.
            Repeater {
                model: 2

                FlipDigit {
                    required property int index

                    objectName: "hour" + index
                    anchors.verticalCenter: parent.verticalCenter
                    value: root.time.hour.charAt(index)
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 2
                rightPadding: 2
                spacing: 7

                Repeater {
                    model: 2

                    Rectangle {
                        width: 3.5
                        height: 3.5
                        radius: 1.75
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                }
            }

            Repeater {
                model: 2

                FlipDigit {
                    required property int index

                    objectName: "minute" + index
                    anchors.verticalCenter: parent.verticalCenter
                    value: root.time.minute.charAt(index)
                }
            }
        }
    }
}
