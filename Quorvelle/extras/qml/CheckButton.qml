import QtQuick
import Quorvelle

// The round check before a habit or a task: an empty circle, or the filled check in the list's
// tint once done. When one symbol takes the other's place it pops in with the panels' spring.
Item {
    id: root

    property bool isDone: false
    property color tint: SystemColors.green
    property string help

    signal clicked()

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.help
    Accessible.checkable: true
    Accessible.checked: root.isDone
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()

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

    MouseArea {
        id: area

        objectName: "checkArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    PanelToolTip {
        visible: area.containsMouse
        text: root.help
    }
}
