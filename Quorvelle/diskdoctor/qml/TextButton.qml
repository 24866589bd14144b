import QtQuick
import Quorvelle

// A title alone, in the secondary colour, without background: "Open", "Show details".
Item {
    id: root

    property string title
    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.onPressAction: root.clicked()

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.9

        Text {
            id: label

            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Medium
            color: SystemColors.secondaryText
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        onClicked: root.clicked()
    }
}
