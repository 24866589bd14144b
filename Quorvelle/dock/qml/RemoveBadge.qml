import QtQuick
import Quorvelle.Dock.Kit

// The red minus at an entry's corner in edit mode; a click removes the entry. A screen reader
// hears which tile it removes: every badge of the bar would otherwise be one more "Remove".
ButtonBase {
    id: root

    // What the tile it removes is called.
    required property string tileName

    accessibleName: "Remove " + root.tileName

    width: 18
    height: 18

    // Shadow: black at 35 %, 1 point down.
    Rectangle {
        x: -0.5
        y: 0.5
        width: parent.width + 1
        height: parent.height + 1
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0.95, 0.27, 0.27, 1)
        border.color: Qt.rgba(0, 0, 0, 0.25)
        border.width: 0.5
    }

    Symbol {
        anchors.centerIn: parent
        name: "minus"
        size: 9
        color: "white"
        font.weight: Font.Black
    }

    PanelToolTip {
        shown: root.hovered
        text: "Remove"
    }
}
