import QtQuick
import Quorvelle.Dock.Kit

// One habit of the habits tile: its mark on a circle, green with a check badge once done today. A
// click marks it done or takes the mark back.
ButtonBase {
    id: root

    // From ExtraTileFigures.habitCircles: { id, name, mark, isDone, help }. Undefined for the moment
    // a circle outlives its habit, before the row lets it go.
    required property var habit
    readonly property bool isDone: habit?.isDone ?? false
    // A function without arguments.
    property var toggle: null

    objectName: "habitCircle"
    // Done today or not: a check box to a screen reader.
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: isDone
    accessibleName: habit?.name ?? ""
    activeFocusOnTab: true
    focusRingRadius: height / 2
    onClicked: {
        if (typeof root.toggle === "function")
            root.toggle();
    }
    width: 26
    height: 26

    Rectangle {
        id: disc

        anchors.fill: parent
        radius: width / 2
        color: root.isDone ? SystemColors.green : Qt.rgba(1, 1, 1, 0.1)

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }

    Text {
        objectName: "mark"
        anchors.centerIn: parent
        // A name is the user's own text, never markup.
        textFormat: Text.PlainText
        text: root.habit?.mark ?? ""
        color: root.isDone ? "black" : Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 11
        font.bold: true
    }

    Symbol {
        objectName: "badge"
        // Its corner on the circle's bottom-trailing corner, 2 points out.
        x: parent.width - width + 2
        y: parent.height - height + 2
        name: "checkmark.circle.fill"
        size: 9
        color: "white"
        font.bold: true
        scale: root.isDone ? 1 : 0
        opacity: root.isDone ? 1 : 0
        visible: opacity > 0

        // The symbol's disc behind its white check, as its secondary colour.
        Rectangle {
            z: -1
            anchors.centerIn: parent
            width: parent.size * 0.72
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.6)
        }

        Behavior on scale {
            SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        }
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    PanelToolTip {
        objectName: "help"
        shown: root.hovered
        text: root.habit?.help ?? ""
    }

    PopOnTap {
        target: root
        trigger: root.isDone
    }
}
