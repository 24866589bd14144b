import QtQuick
import QtQuick.Shapes
import Quorvelle.Clock

// The moon of a phase: the faint unlit disc, the lit part in a pale gradient, and a thin rim.
Item {
    id: root

    // 0 new moon, 0.5 full moon, 1 the next new moon.
    property real fraction: 0

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.13)
    }

    MoonLitShape {
        objectName: "lit"
        anchors.fill: parent
        fraction: root.fraction
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: root.width
            y2: root.height
            GradientStop { position: 0; color: Qt.rgba(0.97, 0.97, 0.97, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.78, 0.78, 0.78, 1) }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
}
