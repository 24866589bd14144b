pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// Three dots pulsing left to right in an answer's bubble while Buddy works on it.
Rectangle {
    id: root

    implicitWidth: dots.implicitWidth + 28
    implicitHeight: dots.implicitHeight + 22
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.07)
    Accessible.name: "Buddy is thinking"

    Row {
        id: dots

        anchors.centerIn: parent
        spacing: 4

        Repeater {
            model: 3

            delegate: Rectangle {
                id: dot

                required property int index
                property bool on: false

                width: 6
                height: 6
                radius: 3
                color: SystemColors.secondaryText
                opacity: on ? 1 : 0.3
                transform: Translate { y: dot.on ? -2 : 1 }

                Behavior on opacity {
                    NumberAnimation { duration: 450; easing.type: Easing.InOutQuad }
                }

                // Each dot turns on and off every 0.45 s, the next one 0.15 s later. Property
                // actions, not scripts: a bubble whose answer came is destroyed a moment after its
                // context, and a script run by the animation in between is an error.
                SequentialAnimation {
                    running: root.visible
                    PauseAnimation { duration: 150 * dot.index }
                    SequentialAnimation {
                        loops: Animation.Infinite
                        PropertyAction { target: dot; property: "on"; value: true }
                        PauseAnimation { duration: 450 }
                        PropertyAction { target: dot; property: "on"; value: false }
                        PauseAnimation { duration: 450 }
                    }
                }
            }
        }
    }
}
