import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// Disk Doctor's common button: an optional symbol and a title in a capsule 32 high. Primary is
// white on the accent blue, secondary the primary text colour on white at 10 %. Only the capsule
// takes clicks, not the corners of its box.
ButtonBase {
    id: root

    // Tab reaches every control of the window, as in any window of the desktop.
    activeFocusOnTab: true
    focusRingRadius: height / 2

    property string title
    property string systemImage
    property bool isPrimary: false

    accessibleName: root.title
    // Only the capsule takes clicks, not the corners of its box.
    containmentMask: CapsuleMask { target: root }

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 32

    PressStyle {
        anchors.fill: parent
        pressed: root.pressed
        pressScale: 0.9
        cornerRadius: height / 2

        Rectangle {
            width: root.width
            height: root.height
            radius: height / 2
            color: root.isPrimary ? SystemColors.blue : Qt.rgba(1, 1, 1, 0.1)

            Row {
                id: row

                anchors.centerIn: parent
                spacing: 6

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.systemImage !== ""
                    name: root.systemImage
                    size: 12.5
                    color: label.color
                }

                Text {
                    id: label

                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13 // 12.5, to the whole pixel
                    font.weight: Font.DemiBold
                    color: root.isPrimary ? "white" : PanelStyle.text
                }
            }
        }
    }
}
