import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Focus

// The focus timer's settings: its live status with start, reset and skip, and the lengths of the
// cycle. Every control reads and writes the timer, which saves each change.
Item {
    id: root

    required property PomodoroTimer timer

    readonly property color tint: timer.isFocus ? SystemColors.orange : SystemColors.green
    // The model's values take part in the expression: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property real remaining: timer.isRunning ? timer.remaining(timeline.date) : timer.pausedRemaining
    readonly property int doneToday: timer.completedDay !== "" && timer.completedFocusSessions > 0
        ? timer.completedOn(timeline.date) : 0

    implicitWidth: 308
    implicitHeight: column.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 1
    }

    Column {
        id: column

        width: parent.width
        spacing: 10

        RowLayout {
            objectName: "status"
            width: parent.width

            Column {
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "phase"
                    text: root.timer.phaseName
                    color: root.tint
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "remaining"
                    text: FocusText.minutesSeconds(root.remaining)
                    color: "white"
                    font.pixelSize: 30
                    font.bold: true
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "sessions"
                    text: Plural.count(root.doneToday, "session", "sessions") + " done today"
                    color: SystemColors.secondaryText
                    font.pixelSize: 10
                }
            }

            Item { Layout.fillWidth: true }

            RoundButton {
                objectName: "reset"
                systemImage: "arrow.counterclockwise"
                help: "Reset"
                onClicked: root.timer.reset()
            }

            // Stops the phase and moves on without counting it, silently: focus to a short break,
            // a break to focus.
            RoundButton {
                objectName: "skip"
                systemImage: "forward.end.fill"
                help: "Skip to the next phase"
                onClicked: root.timer.skip()
            }

            ButtonBase {
                objectName: "start"
                accessibleName: root.timer.isRunning ? "Pause" : "Start"
                hoverEnabled: false
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                onClicked: root.timer.toggle()

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: palette.highlight
                }

                Symbol {
                    anchors.centerIn: parent
                    name: root.timer.isRunning ? "pause.fill" : "play.fill"
                    size: 14
                    color: "white"
                    font.bold: true
                }
            }
        }

        StepperRow {
            objectName: "focusStepper"
            width: parent.width
            title: "Focus"
            value: root.timer.focusMinutes
            from: 5
            to: 90
            step: 5
            unit: "min"
            onChangeRequested: value => root.timer.focusMinutes = value
        }

        StepperRow {
            objectName: "breakStepper"
            width: parent.width
            title: "Break"
            value: root.timer.breakMinutes
            from: 1
            to: 30
            step: 1
            unit: "min"
            onChangeRequested: value => root.timer.breakMinutes = value
        }

        // "Long break" here; the phase itself is named "Long Break".
        StepperRow {
            objectName: "longBreakStepper"
            width: parent.width
            title: "Long break"
            value: root.timer.longBreakMinutes
            from: 5
            to: 45
            step: 5
            unit: "min"
            onChangeRequested: value => root.timer.longBreakMinutes = value
        }

        StepperRow {
            objectName: "sessionsStepper"
            width: parent.width
            title: "Sessions until long break"
            value: root.timer.sessionsUntilLongBreak
            from: 2
            to: 8
            step: 1
            unit: "focus"
            onChangeRequested: value => root.timer.sessionsUntilLongBreak = value
        }
    }
}
