import QtQuick
import Quorvelle.Dock.Kit

// A title alone, in the secondary colour, without background: "Open", "Show details".
ButtonBase {
    id: root

    // Tab reaches every control of the window, as in any window of the desktop.
    activeFocusOnTab: true

    property string title

    accessibleName: root.title

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    PressStyle {
        anchors.fill: parent
        pressed: root.pressed
        pressScale: 0.9

        Text {
            id: label

            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Medium
            color: SystemColors.secondaryText
        }
    }
}
