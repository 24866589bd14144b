import QtQuick

// A horizontal meter: a dim capsule track 5 points high, filled from the leading end to `fraction`
// with the tint fading in from 70 %. The fill never draws shorter than a dot of 5 points, and a
// fraction above 1 fills the track, nothing more.
Item {
    id: root

    property real fraction: 0
    property color tint: "white"

    // Not a number counts as empty.
    readonly property real fillWidth: Math.max(5, fraction > 1 ? width : fraction > 0 ? width * fraction : 0)

    implicitWidth: 40
    implicitHeight: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.12)
    }

    Rectangle {
        width: root.fillWidth
        height: root.height
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * 0.7) }
            GradientStop { position: 1; color: root.tint }
        }
    }
}
