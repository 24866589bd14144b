import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The screen's one main action ("Scan", "Move 1.2 GB to Trash"): white on the accent blue in a
// capsule 46 high, at least 268 wide (a 220 title frame and 24 on each side).
ButtonBase {
    id: root

    // Tab reaches every control of the window, as in any window of the desktop.
    activeFocusOnTab: true
    focusRingRadius: height / 2

    property string title

    accessibleName: root.title
    // Only the capsule takes clicks, not the corners of its box.
    containmentMask: CapsuleMask { target: root }

    implicitWidth: Math.max(220, label.implicitWidth) + 48
    implicitHeight: 46

    PressStyle {
        anchors.fill: parent
        pressed: root.pressed
        pressScale: 0.95
        cornerRadius: height / 2

        Rectangle {
            width: root.width
            height: root.height
            radius: height / 2
            color: SystemColors.blue

            Text {
                id: label

                anchors.centerIn: parent
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }
}
