import QtQuick
import Quorvelle.Dock.Kit

// Buddy in small places, and where its animation cannot play: a symbol in the accent blue on a
// faint disc with a faint rim, `size` across.
Item {
    id: root

    property real size: 30
    property string symbol: "face.smiling"

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Symbol {
        anchors.centerIn: parent
        name: root.symbol
        size: root.size * 0.42
        color: SystemColors.blue
        font.weight: Font.DemiBold
    }

    // The rim lies inside the disc's edge, over the symbol.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
}
