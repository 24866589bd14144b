pragma ComponentBehavior: Bound
import QtQuick

// A row of coloured bands sharing `width`, with a white marker laid over it at `position` (0 the
// left end, 1 the right; none when undefined).
//     BandBar { colors: ["green", "yellow"]; position: 0.3; width: 116 }
Item {
    id: root

    required property list<color> colors
    // 0…1, or undefined for no marker.
    property var position

    readonly property bool hasMarker: typeof position === "number"

    implicitHeight: 9

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1.5

        Repeater {
            model: root.colors.length

            Rectangle {
                required property int index

                objectName: "band"
                width: (root.width - 1.5 * (root.colors.length - 1)) / root.colors.length
                height: 5
                radius: 2.5
                color: root.colors[index]
                opacity: 0.85
            }
        }
    }

    Rectangle {
        objectName: "marker"
        visible: root.hasMarker
        x: (root.width - 9) * (root.hasMarker ? root.position : 0)
        anchors.verticalCenter: parent.verticalCenter
        width: 9
        height: 9
        radius: 4.5
        color: "white"
        border.color: Qt.rgba(0, 0, 0, 0.5)
        border.width: 0.5
    }
}
