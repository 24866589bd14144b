import QtQuick
import Quorvelle

// A text button of the settings panes, in the accent colour, or red for one that destroys.
Item {
    id: root

    property string text
    property bool destructive: false

    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: if (root.enabled) root.clicked()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 26
    opacity: enabled ? 1 : 0.4

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: area.pressed ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.1)
        border.color: root.activeFocus ? PanelStyle.focusRing : "transparent"
    }
    Text {
        id: label

        // The button itself carries the text for a screen reader.
        Accessible.ignored: true

        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: PanelStyle.fontSize
        color: root.destructive ? "#ff6961" : PanelStyle.text
    }
    MouseArea {
        id: area

        anchors.fill: parent
        onClicked: root.clicked()
    }
}
