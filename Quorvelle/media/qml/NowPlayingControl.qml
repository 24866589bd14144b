import QtQuick
import Quorvelle

// A round control of the now-playing tile: a 28-point circle of dim white with a symbol.
PressStyle {
    id: root

    required property string symbol
    required property string toolTip
    readonly property bool hovered: area.containsMouse

    signal clicked()

    width: 28
    height: 28
    pressScale: 0.9
    cornerRadius: 14
    pressed: area.pressed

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

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()

        PanelToolTip {
            visible: area.containsMouse
            text: root.toolTip
        }
    }
}
