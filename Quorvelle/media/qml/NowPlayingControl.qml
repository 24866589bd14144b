import QtQuick
import Quorvelle.Dock.Kit

// A round control of the now-playing tile: a 28-point circle of dim white with a symbol. Its tooltip
// is also what a screen reader calls it.
ButtonBase {
    id: root

    required property string symbol
    required property string toolTip

    accessibleName: root.toolTip
    width: 28
    height: 28

    PressStyle {
        anchors.fill: parent
        pressScale: 0.9
        cornerRadius: 14
        pressed: root.pressed

        Rectangle {
            width: 28
            height: 28
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.12)

            Symbol {
                anchors.centerIn: parent
                name: root.symbol
                size: 11
                color: "white"
                font.bold: true
            }
        }
    }

    PanelToolTip {
        shown: root.hovered
        text: root.toolTip
    }
}
