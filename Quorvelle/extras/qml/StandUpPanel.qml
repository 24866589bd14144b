pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Extras

// The stand-up reminder's settings: today's count and the next reminder, the "I stood up" button,
// the interval and the switch. Every control works on the reminder at once; nothing is kept here.
Column {
    id: root

    required property BreakReminder reminder

    readonly property list<int> intervals: [30, 45, 60, 90]

    width: 308
    spacing: 12

    RowLayout {
        width: parent.width

        Column {
            spacing: 2

            RollingText {
                objectName: "count"
                text: ExtraTileFigures.countToday(root.reminder.countToday)
                color: "white"
                font.pixelSize: 20
                font.bold: true
            }

            Text {
                textFormat: Text.PlainText
                objectName: "nextReminder"
                text: ExtraPanelFigures.standUpLine(root.reminder.isOn, root.reminder.nextDue)
                color: SystemColors.secondaryText
                font.pixelSize: 10
            }
        }

        Item { Layout.fillWidth: true }

        ButtonBase {
            id: stoodUp

            objectName: "stoodUpButton"
            implicitWidth: stoodUpRow.implicitWidth + 24
            implicitHeight: 32
            activeFocusOnTab: true
            ringsFocus: false
            hoverEnabled: false
            accessibleName: "I stood up"
            onClicked: root.reminder.takeBreak()

            PressStyle {
                anchors.fill: parent
                pressed: stoodUp.pressed
                pressScale: 0.95
                cornerRadius: 16

                Rectangle {
                    width: stoodUp.width
                    height: stoodUp.height
                    radius: height / 2
                    color: Qt.rgba(0.19, 0.82, 0.35, 0.85)
                    border.color: stoodUp.activeFocus ? PanelStyle.focusRing : "transparent"
                    border.width: 2

                    Row {
                        id: stoodUpRow

                        anchors.centerIn: parent
                        spacing: 5

                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "figure.stand"
                            size: 12
                            color: "black"
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "I stood up"
                            color: "black"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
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
                    isSelected: root.reminder.intervalMinutes === modelData
                    onClicked: root.reminder.intervalMinutes = modelData
                }
            }
        }
    }

    Item {
        width: parent.width
        height: remindersSwitch.implicitHeight

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Reminders"
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        PanelSwitch {
            id: remindersSwitch

            objectName: "remindersSwitch"
            // The label beside it is a text of its own; the switch carries the name for a screen reader.
            Accessible.name: "Reminders"
            anchors.right: parent.right
            anchors.rightMargin: 12
            checked: root.reminder.isOn
            onToggled: root.reminder.isOn = checked
        }
    }
}
