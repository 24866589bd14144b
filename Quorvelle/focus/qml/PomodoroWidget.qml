import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Focus

// The focus timer's tile: the phase and the time left, redrawn every second, and a round control
// that starts or pauses the timer. Orange in focus, green in a break. A press on the control is the
// control's own; the rest of the tile opens the timer's settings.
BarTile {
    id: root

    required property PomodoroTimer timer

    readonly property color tint: timer.isFocus ? SystemColors.orange : SystemColors.green
    // The model's values take part in the expression: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property real remaining: timer.isRunning ? timer.remaining(timeline.date) : timer.pausedRemaining

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // Whether a press at (x, y) in the tile belongs to the control rather than to the tile.
    function ownsPress(x: real, y: real): bool {
        const point = control.mapFromItem(root, x, y);
        return control.contains(point);
    }

    LiveTimeline {
        id: timeline

        interval: 1
    }

    DockTile {
        id: frame

        fixedWidth: 122

        Row {
            spacing: 10

            Column {
                width: 62
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    textFormat: Text.PlainText
                    objectName: "phase"
                    text: root.timer.phaseName
                    color: root.tint
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }

                RollingText {
                    objectName: "remaining"
                    downward: true
                    text: FocusText.minutesSeconds(root.remaining)
                    color: "white"
                    font.pixelSize: 19
                    font.weight: Font.DemiBold
                }
            }

            ButtonBase {
                id: control

                objectName: "control"
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                accessibleName: root.timer.isRunning ? "Pause the focus timer" : "Start the focus timer"
                onClicked: root.timer.toggle()

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: root.tint
                }

                Symbol {
                    anchors.centerIn: parent
                    name: root.timer.isRunning ? "pause.fill" : "play.fill"
                    size: 11
                    color: "white"
                    font.bold: true
                }

                PanelToolTip {
                    shown: control.hovered
                    text: root.timer.isRunning ? "Pause" : "Start"
                }

                // Pops on every change of the running state: a start, a pause and a phase's end.
                PopOnTap {
                    target: control
                    trigger: root.timer.isRunning
                }
            }
        }
    }
}
