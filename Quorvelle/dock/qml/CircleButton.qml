import QtQuick
import QtQuick.Controls
import Quorvelle

// A round symbol button on a faint white disc, with a tooltip:
//     CircleButton { systemImage: "xmark"; help: "Close"; onClicked: presentation.requestDismiss() }
Item {
    id: root

    property string systemImage
    property string help

    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: root.help
    Accessible.onPressAction: root.clicked()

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
        size: 12
        font.weight: Font.DemiBold
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
        PanelToolTip {
            visible: parent.containsMouse && root.help !== ""
            text: root.help
        }
    }
}
