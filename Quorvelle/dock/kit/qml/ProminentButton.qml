import QtQuick
import Quorvelle.Dock.Kit

// A popover's main action: white text on the accent blue, pressed with a small give; its help text
// shows on hover when it has one.
ButtonBase {
    id: action

    property string text
    property string help

    accessibleName: action.text
    activeFocusOnTab: true

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    opacity: enabled ? 1 : 0.4

    PressStyle {
        anchors.fill: parent
        pressed: action.pressed
        pressScale: 0.95
        cornerRadius: 7

        Rectangle {
            width: action.width
            height: action.height
            radius: 7
            color: PanelStyle.focusRing

            Text {
                id: label
                textFormat: Text.PlainText

                anchors.centerIn: parent
                text: action.text
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
    }

    PanelToolTip {
        shown: action.help !== "" && action.hovered
        text: action.help
    }
}
