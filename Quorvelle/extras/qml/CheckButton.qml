import QtQuick
import Quorvelle.Dock.Kit

// The round check before a habit or a task: an empty circle, or the filled check in the list's
// tint once done. When one symbol takes the other's place it pops in with the panels' spring.
ButtonBase {
    id: root

    property bool isDone: false
    property color tint: SystemColors.green
    property string help

    accessibleName: root.help
    // Tab reaches it and Space marks it, as a check box of any form.
    activeFocusOnTab: true
    focusRingRadius: height / 2
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.isDone

    objectName: "checkButton"
    implicitWidth: 22
    implicitHeight: 22

    Symbol {
        id: symbol

        objectName: "checkSymbol"
        anchors.centerIn: parent
        name: root.isDone ? "checkmark.circle.fill" : "circle"
        size: 18
        color: root.isDone ? root.tint : SystemColors.secondaryText

        // Replacing one symbol with the other: the new one grows from a little smaller.
        onNameChanged: {
            scale = 0.6;
            scale = 1;
        }

        Behavior on scale {
            SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        }
    }

    PanelToolTip {
        shown: root.hovered
        text: root.help
    }
}
