import QtQuick
import QtQuick.Controls
import Quorvelle

// A small round blue button that opens a meeting's join link with the browser.
Item {
    id: root

    required property url url

    implicitWidth: 26
    implicitHeight: 26

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.9
        cornerRadius: width / 2

        Rectangle {
            width: root.width
            height: root.height
            radius: width / 2
            color: Qt.rgba(10 / 255, 132 / 255, 1, 1)

            Symbol {
                anchors.centerIn: parent
                name: "video.fill"
                size: 13
            }
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: WebLink.open(root.url)
    }

    PanelToolTip {
        visible: area.containsMouse
        text: "Join the call"
    }
}
