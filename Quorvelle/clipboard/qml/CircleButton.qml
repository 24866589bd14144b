import QtQuick
import QtQuick.Controls
import Quorvelle

// The round symbol button of the application's panels: a 28-point circle of faint white with the
// symbol in the middle, and a help text when the pointer rests on it.
Rectangle {
    id: root

    required property string systemImage
    required property string help

    signal action()

    implicitWidth: 28
    implicitHeight: 28
    radius: width / 2
    color: Qt.rgba(1, 1, 1, 0.1)

    Symbol {
        anchors.centerIn: parent
        name: root.systemImage
        size: 12
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.action()
    }

    ToolTip.visible: mouse.containsMouse
    ToolTip.delay: 800
    ToolTip.text: root.help
}
