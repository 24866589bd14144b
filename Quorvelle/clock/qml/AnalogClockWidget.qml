import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// An analog clock face: twelve ticks (the four quarters long and dark), hour and minute hands
// that move on a little every second, an orange second hand and centre dot.
BarTile {
    id: root

    readonly property var angles: DateText.handAngles(timeline.date)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 1
    }

    // A capsule centred on the face, moved `offset` towards 12 o'clock, then turned about the centre.
    component Hand: Rectangle {
        id: hand

        property real offset: 0
        property real angle: 0

        x: (44 - width) / 2
        y: (44 - height) / 2 - offset
        radius: width / 2
        antialiasing: true
        transform: Rotation {
            origin.x: hand.width / 2
            origin.y: hand.height / 2 + hand.offset
            angle: hand.angle
        }
    }

    DockTile {
        id: frame

        fixedWidth: 56

        Item {
            objectName: "face"
            width: 44
            height: 44

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.92)
                antialiasing: true
            }

            Repeater {
                model: 12

                Hand {
                    required property int index
                    readonly property bool isQuarter: index % 3 === 0

                    width: isQuarter ? 1.6 : 1.0
                    height: isQuarter ? 4 : 2.5
                    color: Qt.rgba(0, 0, 0, isQuarter ? 0.7 : 0.3)
                    offset: 18
                    angle: 30 * index
                }
            }

            Hand {
                objectName: "hourHand"
                width: 2.2
                height: 10
                color: "black"
                offset: 5
                angle: root.angles.hour
            }

            Hand {
                objectName: "minuteHand"
                width: 1.6
                height: 15
                color: "black"
                offset: 7.5
                angle: root.angles.minute
            }

            Hand {
                objectName: "secondHand"
                width: 0.9
                height: 16
                color: SystemColors.orange
                offset: 8
                angle: root.angles.second
            }

            Rectangle {
                anchors.centerIn: parent
                width: 3
                height: 3
                radius: 1.5
                color: SystemColors.orange
            }
        }
    }
}
