import QtQuick
import Quorvelle.Dock.Kit

// A push button of the Screen Notes toolbar: a symbol and a label on a faint rounded plate, with
// a help text on hover.
ButtonBase {
    id: root

    property string text
    property string systemImage
    property string help

    accessibleName: root.text
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 26
    opacity: enabled ? 1 : 0.4

    PressStyle {
        anchors.fill: parent
        pressed: root.pressed
        pressScale: 0.96
        cornerRadius: 6

        Rectangle {
            width: root.width
            height: root.height
            radius: 6
            color: root.hovered ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.1)
            border.color: Qt.rgba(1, 1, 1, 0.08)

            Row {
                id: row

                anchors.centerIn: parent
                spacing: 6

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.systemImage
                    size: 14
                }

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.text
                    color: PanelStyle.text
                    font.pixelSize: 13
                }
            }
        }
    }

    PanelToolTip {
        shown: root.hovered && root.help !== ""
        text: root.help
    }
}
