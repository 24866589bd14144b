import QtQuick
import Quorvelle.Dock.Kit

// "Remove" with a bin, above the bar while a release would take the dragged entry off it.
Item {
    id: root

    // Its capsule's corners, for the window's shape where no compositor runs.
    readonly property real radius: height / 2

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 10
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0.12, 0.12, 0.12, 1)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
    }

    Row {
        id: label

        anchors.centerIn: parent
        spacing: 4

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "trash"
            size: 11
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Remove"
            color: "white"
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
