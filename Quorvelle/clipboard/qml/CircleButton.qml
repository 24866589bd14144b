import QtQuick
import QtQuick.Controls
import Quorvelle

// The application's round symbol button: 28 points, a faint white disc, the symbol in the middle,
// its help text on hover.
Item {
    id: root

    property string systemImage
    property string help
    signal clicked()

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Symbol {
        anchors.centerIn: parent
        name: root.systemImage
        size: 14
    }

    MouseArea {
        id: mouse

        objectName: "circleButtonArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    ToolTip.visible: mouse.containsMouse && root.help.length > 0
    ToolTip.text: root.help
    ToolTip.delay: 700
}
