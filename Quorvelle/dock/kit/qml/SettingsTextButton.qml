import QtQuick
import Quorvelle.Dock.Kit

// A text button of the settings panes, in the accent colour, or red for one that destroys.
ButtonBase {
    id: root

    property string text
    property bool destructive: false

    accessibleName: root.text
    hoverEnabled: false
    activeFocusOnTab: true
    // Its frame rings itself.
    ringsFocus: false

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 26
    opacity: enabled ? 1 : 0.4

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.pressed ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.1)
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
}
