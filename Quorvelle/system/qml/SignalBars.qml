pragma ComponentBehavior: Bound
import QtQuick

// Four bars of rising height, the first `bars` of them lit in `tint`.
Row {
    id: root

    property int bars: 0
    property color tint: "white"

    spacing: 1.5

    Repeater {
        model: 4

        Rectangle {
            required property int index

            objectName: "bar" + index
            anchors.bottom: parent.bottom
            width: 3
            height: 3 + 2.5 * index
            radius: 1
            color: index < root.bars ? root.tint : Qt.rgba(1, 1, 1, 0.16)
        }
    }
}
