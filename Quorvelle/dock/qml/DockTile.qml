import QtQuick

// The frame of a bar tile: its content centred in a dark rounded card 56 points high. Without a
// fixed width the card is the content's width plus 12 points each side; with one it is exactly that
// wide and the content is centred in it.
//     DockTile { CardHeader { symbol: "cpu"; title: "CPU"; tint: "#34c759" } }
Item {
    id: root

    // Points; NaN (the default) for the content's own width plus padding.
    property real fixedWidth: NaN
    default property alias content: holder.data

    readonly property bool hasFixedWidth: !isNaN(fixedWidth)

    implicitWidth: hasFixedWidth ? fixedWidth : holder.width + 24
    implicitHeight: 56

    Rectangle {
        anchors.fill: parent
        radius: 15
        color: Qt.rgba(0.11, 0.11, 0.11, 0.92)
        border.color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
    }

    Item {
        id: holder

        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
