import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// One line of a PanelMenu: the text whole on one line, a check mark in front when checkable and
// checked, an arrow for a submenu; white on blue under the pointer.
MenuItem {
    id: root

    readonly property color textColor: !root.enabled ? PanelStyle.disabledText
        : root.highlighted ? PanelStyle.highlightedText : PanelStyle.text

    implicitWidth: leftPadding + label.implicitWidth + rightPadding
    implicitHeight: Math.max(24, label.implicitHeight + 8)
    leftPadding: root.checkable ? 26 : 10
    rightPadding: root.subMenu ? 26 : 12
    topPadding: 4
    bottomPadding: 4
    font.pixelSize: PanelStyle.fontSize

    contentItem: Text {
        id: label

        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Symbol {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: root.checkable && root.checked
        name: "checkmark"
        size: 12
        color: root.textColor
    }

    arrow: Symbol {
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        visible: root.subMenu !== null
        name: "chevron.right"
        size: 12
        color: root.textColor
    }

    background: Rectangle {
        radius: 5
        color: root.highlighted && root.enabled ? PanelStyle.highlight : "transparent"
    }
}
