pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// The water splash, drawn on a 96-point square: while the "splash" one-shot plays, a ring widens
// from the centre and drops leap up and out and fall away. Nothing is drawn at rest.
Item {
    id: root

    required property AnimationPlayer player

    readonly property bool isSplashing: player.trigger === "splash"
    readonly property real progress: player.triggerProgress
    readonly property real unit: Math.min(width, height) / 96

    visible: isSplashing

    Item {
        width: 96
        height: 96
        anchors.centerIn: parent
        scale: root.unit

        Rectangle {
            readonly property real r: 12 + 30 * root.progress

            x: 48 - r
            y: 48 - r
            width: 2 * r
            height: 2 * r
            radius: r
            color: "transparent"
            border.color: Qt.rgba(0.39, 0.82, 1, 1)
            border.width: 2.5 * (1 - root.progress) + 0.5
            opacity: 0.9 * (1 - root.progress)
        }

        Repeater {
            model: 7

            Rectangle {
                required property int index

                // Spread over the upper half, from left to right, leaving from the drop's rim.
                readonly property real angle: Math.PI * (1.12 + 0.76 * index / 6)
                readonly property real distance: 16 + 30 * root.progress
                readonly property real size: (index % 2 === 0 ? 6 : 4.5) * (1 - 0.4 * root.progress)

                x: 48 + Math.cos(angle) * distance - size / 2
                // Up and out first, then falling back.
                y: 48 + Math.sin(angle) * distance + 50 * root.progress * root.progress - size / 2
                width: size
                height: size * 1.25
                radius: size / 2
                color: index % 3 === 0 ? "white" : Qt.rgba(0.39, 0.82, 1, 1)
                opacity: 1 - root.progress * root.progress
            }
        }
    }
}
