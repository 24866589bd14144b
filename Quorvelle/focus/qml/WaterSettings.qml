pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Focus

// The water settings: today's glasses with a button that adds one, when the next reminder is due,
// the reminder interval, the daily goal and the reminder switch. Every control reads and writes the
// tracker, which saves each change and schedules the reminder anew.
Item {
    id: root

    required property WaterTracker water

    readonly property list<int> intervals: [15, 20, 30, 45, 60]
    // Today's glasses; read again each minute, so the count left from yesterday reads 0 after midnight.
    // The model's values take part in the expression: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property int count: water.day !== "" && water.count > 0 ? water.countOn(timeline.date) : 0

    implicitWidth: 308
    implicitHeight: column.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 60
    }

    Column {
        id: column

        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(summary.implicitHeight, addButton.height)

            Column {
                id: summary

                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Row {
                    RollingText {
                        objectName: "count"
                        text: String(root.count)
                        color: "white"
                        font.pixelSize: 20
                        font.bold: true
                    }

                    Text {
                        textFormat: Text.PlainText
                        text: " of " + root.water.goal + " glasses"
                        color: "white"
                        font.pixelSize: 20
                        font.bold: true
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "nextReminder"
                    text: "Next reminder " + TimeOfDay.inZone(root.water.dueDate, "")
                    color: SystemColors.secondaryText
                    font.pixelSize: 10
                }
            }

            ButtonBase {
                id: addButton

                objectName: "addGlass"
                accessibleName: "Add a glass"
                hoverEnabled: false
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: addRow.implicitWidth + 24
                height: 32
                onClicked: root.water.add(1)

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(0.39, 0.82, 1, 0.85)
                }

                Row {
                    id: addRow

                    anchors.centerIn: parent
                    spacing: 4

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus"
                        size: 12
                        color: "black"
                        font.weight: Font.DemiBold
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Glass"
                        color: "black"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Column {
            spacing: 6

            Text {
                text: "Remind me every (minutes)"
                color: SystemColors.secondaryText
                font.pixelSize: 11
                font.weight: Font.Medium
            }

            Row {
                spacing: 6

                Repeater {
                    model: root.intervals

                    Chip {
                        required property int modelData

                        objectName: "interval" + modelData
                        title: String(modelData)
                        isSelected: root.water.intervalMinutes === modelData
                        onClicked: root.water.intervalMinutes = modelData
                    }
                }
            }
        }

        StepperRow {
            objectName: "goalStepper"
            width: parent.width
            title: "Daily goal"
            value: root.water.goal
            from: 4
            to: 16
            step: 1
            unit: "glasses"
            onChangeRequested: value => root.water.goal = value
        }

        Item {
            width: parent.width
            height: reminders.implicitHeight

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "Reminder notifications"
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }

            PanelSwitch {
                id: reminders

                objectName: "reminders"
                // Named by its row's text, which stands apart from it.
                Accessible.name: "Reminder notifications"
                anchors.right: parent.right
                anchors.rightMargin: 12
                checked: root.water.remindersOn
                onToggled: root.water.remindersOn = checked
            }
        }
    }
}
