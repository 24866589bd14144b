import QtQuick
import Quorvelle.Dock.Kit

// One flip card. When its digit changes the old top flap falls away (ease-in, 0.18 s), uncovering
// the new top half, and then the new bottom flap swings down over the old bottom half (a spring);
// the card it first shows stands still.
Item {
    id: root

    required property string value
    // The digit being turned to and from; empty while the card rests on its first value.
    property string current: ""
    property string previous: ""
    // Degrees about the hinge: the falling top flap (0 to -90), the rising bottom flap (90 to 0).
    property real topAngle: 0
    property real bottomAngle: 0

    readonly property string shown: current !== "" ? current : value
    readonly property string from: previous !== "" ? previous : shown
    readonly property bool isTurning: turn.running

    // The value the card last settled on, to tell a change from the first show.
    property string settledValue: ""
    property bool isComplete: false

    implicitWidth: 23
    implicitHeight: 39

    Component.onCompleted: {
        settledValue = value;
        isComplete = true;
    }

    onValueChanged: {
        if (!isComplete || value === settledValue)
            return;
        const old = settledValue;
        settledValue = value;
        turn.stop();
        previous = old;
        current = value;
        topAngle = 0;
        bottomAngle = 90;
        turn.start();
    }

    SequentialAnimation {
        id: turn

        NumberAnimation {
            target: root
            property: "topAngle"
            to: -90
            duration: 180
            easing.type: Easing.InQuad
        }
        SpringAnimation {
            target: root
            property: "bottomAngle"
            to: 0
            spring: Motion.flip.spring
            damping: Motion.flip.damping
            epsilon: 0.01
        }
        // A property action, not a script: a tile removed mid-turn loses its context before the
        // animation, and a script run in between is an error.
        PropertyAction {
            target: root
            property: "previous"
            value: root.current
        }
    }

    // Half of a card: the digit in a 23 × 38 frame, showing only its top or bottom 19 points, with
    // round corners on the outer side and square ones at the hinge.
    component HalfCard: Item {
        id: half

        required property string text
        required property bool isTop

        width: 23
        height: 19
        clip: true

        Rectangle {
            width: 23
            height: 24
            y: half.isTop ? 0 : -5
            radius: 5
            color: Qt.rgba(1, 1, 1, 0.14)
        }

        Text {
            textFormat: Text.PlainText
            width: 23
            height: 38
            y: half.isTop ? 0 : -19
            text: half.text
            color: "white"
            font.pixelSize: 26
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Column {
        spacing: 1

        Item {
            width: 23
            height: 19

            HalfCard {
                objectName: "top"
                text: root.shown
                isTop: true
            }
            HalfCard {
                objectName: "topFlap"
                text: root.from
                isTop: true
                opacity: root.topAngle <= -90 ? 0 : 1
                transform: Rotation {
                    origin.x: 11.5
                    origin.y: 19
                    axis { x: 1; y: 0; z: 0 }
                    angle: -root.topAngle
                }
            }
        }

        Item {
            width: 23
            height: 19

            HalfCard {
                objectName: "bottom"
                text: root.from
                isTop: false
            }
            HalfCard {
                objectName: "bottomFlap"
                text: root.shown
                isTop: false
                opacity: root.bottomAngle >= 90 ? 0 : 1
                transform: Rotation {
                    origin.x: 11.5
                    origin.y: 0
                    axis { x: 1; y: 0; z: 0 }
                    angle: -root.bottomAngle
                }
            }
        }
    }
}
