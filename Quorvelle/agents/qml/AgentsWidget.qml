import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Agents

// The agents' summary in the bar: a symbol that pulses while any agent works, and the counts of
// sessions needing input (only when there are any), working and finished. A click opens the
// agents panel, or closes it when it is open.
Item {
    id: root

    required property AgentsModel agents

    signal action()

    readonly property bool isWorking: root.agents.workingCount > 0

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    // A count whose digits roll to a new value: up when it grows, down when it shrinks.
    component Count: Item {
        id: count

        required property int number
        property color tint
        readonly property string text: String(count.number)
        readonly property color color: count.number === 0 ? SystemColors.secondaryText : count.tint

        property int shownNumber: 0
        property int direction: 1
        // A count that is just being made stands at once: its first value is no change to roll.
        property bool isMade: false

        implicitWidth: Math.max(current.implicitWidth, leaving.visible ? leaving.implicitWidth : 0)
        implicitHeight: current.implicitHeight
        clip: roll.running
        Component.onCompleted: {
            shownNumber = number;
            isMade = true;
        }
        onNumberChanged: {
            if (!count.isMade || count.number === count.shownNumber)
                return;
            leaving.text = String(count.shownNumber);
            count.direction = count.number > count.shownNumber ? 1 : -1;
            count.shownNumber = count.number;
            roll.restart();
        }

        Text {
            id: current
            textFormat: Text.PlainText

            anchors.horizontalCenter: parent.horizontalCenter
            text: count.text
            color: count.color
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
        Text {
            id: leaving
            textFormat: Text.PlainText

            anchors.horizontalCenter: parent.horizontalCenter
            visible: roll.running
            color: current.color
            font: current.font
        }
        ParallelAnimation {
            id: roll

            NumberAnimation {
                target: current; property: "y"
                from: count.direction * current.height; to: 0
                duration: 260; easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: leaving; property: "y"
                from: 0; to: -count.direction * current.height
                duration: 260; easing.type: Easing.OutCubic
            }
        }
    }

    PressStyle {
        id: press

        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 64

            Column {
                spacing: 4

                Symbol {
                    id: sparkles

                    objectName: "sparkles"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "sparkles"
                    size: 17
                    font.weight: Font.DemiBold
                    color: root.isWorking ? SystemColors.blue : SystemColors.purple

                    // The pulse rests fully opaque.
                    SequentialAnimation on opacity {
                        running: root.isWorking
                        loops: Animation.Infinite
                        onRunningChanged: if (!running) sparkles.opacity = 1
                        NumberAnimation { to: 0.35; duration: 600; easing.type: Easing.InOutSine }
                        NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutSine }
                    }
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4

                    Count {
                        objectName: "needsInputCount"
                        visible: number > 0
                        number: root.agents.needsInputCount
                        tint: SystemColors.orange
                    }
                    Count {
                        objectName: "workingCount"
                        number: root.agents.workingCount
                        tint: SystemColors.blue
                    }
                    Count {
                        objectName: "finishedCount"
                        number: root.agents.finishedCount
                        tint: SystemColors.green
                    }
                }
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: parent
        accessibleName: "AI agents"
        hoverEnabled: true
        onClicked: root.action()
    }

    PanelToolTip {
        shown: area.hovered
        text: "AI agents"
    }
}
