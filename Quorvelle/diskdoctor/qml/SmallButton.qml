import QtQuick
import Quorvelle.Dock.Kit

// A small capsule with a symbol and a title, 20 high, on white at 8 %; its content takes the
// host's colour.
ButtonBase {
    id: root

    // Tab reaches every control of the window, as in any window of the desktop.
    activeFocusOnTab: true
    focusRingRadius: height / 2

    property string title
    property string systemImage
    property color color: PanelStyle.text

    accessibleName: root.title

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 20

    PressStyle {
        anchors.fill: parent
        pressed: root.pressed
        pressScale: 0.9
        cornerRadius: height / 2

        Rectangle {
            width: root.width
            height: root.height
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.08)

            Row {
                id: row

                anchors.centerIn: parent
                spacing: 4

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.systemImage
                    size: 10.5
                    color: root.color
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    textFormat: Text.PlainText
                    font.pixelSize: 11 // 10.5, to the whole pixel
                    font.weight: Font.DemiBold
                    color: root.color
                }
            }
        }
    }
}
