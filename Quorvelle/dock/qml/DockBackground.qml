import QtQuick
import Quorvelle

// The bar's rounded translucent background. `extra` lengthens it (or shortens it, when negative)
// equally at both ends along the bar without moving the entries; in edit mode a brighter border
// shows.
Item {
    id: root

    property real extra: 0
    property bool isHorizontal: true
    property bool isEditing: false

    readonly property real cornerRadius: 26

    Item {
        id: shape

        width: root.width + (root.isHorizontal ? root.extra : 0)
        height: root.height + (root.isHorizontal ? 0 : root.extra)
        anchors.centerIn: parent

        // A soft shadow, black at 30 % in all, 5 points down: rings of fading black.
        Repeater {
            model: 4

            Rectangle {
                required property int index

                readonly property real spread: 3 + index * 3

                x: -spread
                y: 5 - spread
                width: shape.width + 2 * spread
                height: shape.height + 2 * spread
                radius: root.cornerRadius + spread
                color: Qt.rgba(0, 0, 0, 0.075)
            }
        }

        // The material: a thin dark veil (nothing behind our windows can be blurred), then black at
        // 25 % over it, and a fine light rim.
        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: Qt.rgba(0.17, 0.17, 0.18, 0.62)
        }

        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: Qt.rgba(0, 0, 0, 0.25)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
        }

        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, root.isEditing ? 0.3 : 0)
            border.width: 1
        }
    }
}
