pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The daily alarm's settings: its time and when it rings next (redrawn every 30 seconds), the
// switch, the time and the snooze length. Every control writes the alarm at once.
Column {
    id: root

    required property AlarmClock alarm

    readonly property list<int> snoozeChoices: [5, 9, 10, 15]
    // The status follows every setting it depends on, not only the ticks: each is read here.
    readonly property string status: [root.alarm.isOn, root.alarm.snoozedUntil, root.alarm.time].length === 3
        ? ExtraPanelFigures.alarmStatus(root.alarm, tick.date) : ""

    width: 308
    spacing: 10
    // The time has the keyboard as soon as the panel shows, once the popover placed it; selected
    // whole, as a desktop's fields are when the keyboard comes to them, so a time typed replaces it.
    Component.onCompleted: Qt.callLater(() => {
        // Gone already when the popover turned to another kind meanwhile.
        if (!timeField)
            return;
        timeField.forceActiveFocus();
        timeField.selectAll();
    })

    LiveTimeline {
        id: tick

        interval: 30
    }

    Well {
        width: parent.width

        RowLayout {
            width: parent.width

            Column {
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "alarmTime"
                    text: ExtraPanelFigures.shortTime(root.alarm.time)
                    color: root.alarm.isOn ? "white" : SystemColors.secondaryText
                    font.pixelSize: 28
                    font.bold: true
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "status"
                    text: root.status
                    color: SystemColors.secondaryText
                    font.pixelSize: 11
                }
            }

            Item { Layout.fillWidth: true }

            PanelSwitch {
                objectName: "alarmSwitch"
                Accessible.name: "Alarm"
                checked: root.alarm.isOn
                onToggled: root.alarm.isOn = checked
            }
        }
    }

    PanelRow {
        width: parent.width

        Text {
            text: "Time"
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Item { Layout.fillWidth: true }

        PanelTextField {
            id: timeField

            objectName: "timeField"
            Accessible.name: "Time"
            readonly property string stored: ExtraPanelFigures.timeField(root.alarm.hour, root.alarm.minute)

            Layout.preferredWidth: 76
            Layout.preferredHeight: 22
            topPadding: 0
            bottomPadding: 0
            font.pixelSize: 12
            horizontalAlignment: TextInput.AlignHCenter
            maximumLength: 20
            text: stored
            // A typed time is set when it is one; the field then shows the alarm's time again.
            onEditingFinished: {
                ExtraPanelFigures.setAlarmTime(root.alarm, text);
                text = Qt.binding(() => stored);
            }
        }
    }

    Column {
        spacing: 6

        Text {
            text: "Snooze (minutes)"
            color: SystemColors.secondaryText
            font.pixelSize: 11
            font.weight: Font.Medium
        }

        Row {
            spacing: 6

            Repeater {
                model: root.snoozeChoices

                Chip {
                    required property int modelData

                    objectName: "snooze" + modelData
                    title: String(modelData)
                    isSelected: root.alarm.snoozeMinutes === modelData
                    onClicked: root.alarm.snoozeMinutes = modelData
                }
            }
        }
    }

    Text {
        width: parent.width
        text: "The bar comes up and a sound plays for a minute. Quorvelle must be running."
        wrapMode: Text.WordWrap
        color: SystemColors.secondaryText
        font.pixelSize: 10
    }
}
