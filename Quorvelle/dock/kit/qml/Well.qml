import QtQuick

// The framed group of a settings panel's rows: its content with 12 points of padding, as wide as
// the panel, on faint white with rounded corners.
//     Well { width: parent.width; Column { ... } }
Item {
    id: root

    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 24
    implicitHeight: holder.childrenRect.height + 24

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    Item {
        id: holder

        x: 12
        y: 12
        width: Math.max(0, root.width - 24)
        height: childrenRect.height
    }
}
