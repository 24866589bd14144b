import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Calendar

// A small round blue button that opens a meeting's join link with the browser (web links only).
// Its click is its own: inside a tile that opens something else on a click, this one wins.
Item {
    id: root

    required property url url
    // The circle's diameter and the camera's size: 30 and 11 on its own, 18 and 8 in agenda rows.
    property real size: 30
    property real symbolSize: 11

    implicitWidth: size
    implicitHeight: size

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
                size: root.symbolSize
                font.bold: true
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: parent
        accessibleName: "Join the call"
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: WebLink.open(root.url)
    }

    PanelToolTip {
        shown: area.hovered
        text: "Join the call"
    }
}
