import QtQuick
import Quorvelle.Dock.Kit

// A borderless symbol button of the settings panes (add, remove, delete): no frame, a faint plate
// while pressed or hovered.
ButtonBase {
    id: root

    property string systemImage
    property real symbolSize: 14
    // The tooltip; none when empty.
    property string help
    // What a screen reader calls it: the tooltip, or, for a button with none, a name of its own.
    accessibleName: help

    implicitWidth: 22
    implicitHeight: 22
    opacity: enabled ? 1 : 0.35

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: root.pressed ? Qt.rgba(1, 1, 1, 0.16) : root.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    Symbol {
        anchors.centerIn: parent
        name: root.systemImage
        size: root.symbolSize
        color: PanelStyle.text
    }
    PanelToolTip {
        shown: root.hovered && root.help !== ""
        text: root.help
    }
}
