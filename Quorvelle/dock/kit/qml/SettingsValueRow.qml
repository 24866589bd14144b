import QtQuick
import Quorvelle.Dock.Kit

// A row of a settings section that shows a value beside its label; it cannot be edited. A control
// given as the row's child stands at the right end instead of the value.
Item {
    id: root

    property string label
    property string value
    default property alias control: controlSlot.data

    width: parent ? parent.width : implicitWidth

    // The row's control is named by the row's label, unless it has a name of its own: a screen
    // reader otherwise hears a choice by its value and a field by nothing.
    Component.onCompleted: {
        for (let i = 0; i < controlSlot.children.length; ++i) {
            const control = controlSlot.children[i];
            if (control.accessibleName === "")
                control.accessibleName = Qt.binding(() => root.label);
        }
    }
    implicitHeight: Math.max(36, valueText.implicitHeight + 16, labelText.height + 16)

    Text {
        id: labelText

        anchors.verticalCenter: parent.verticalCenter
        // Beside a wide control the label wraps rather than running under it.
        width: Math.min(implicitWidth, Math.max(0, root.width - (controlSlot.width > 0 ? controlSlot.width + 12 : 0)))
        wrapMode: Text.Wrap
        text: root.label
        textFormat: Text.PlainText
        font.pixelSize: PanelStyle.fontSize
        color: PanelStyle.text
    }

    Text {
        id: valueText

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width - labelText.implicitWidth - 24)
        visible: root.value !== ""
        horizontalAlignment: Text.AlignRight
        text: root.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: PanelStyle.fontSize
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    Item {
        id: controlSlot

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
