pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The quick-timer tile: four presets start a countdown of 1, 5, 10 or 15 minutes; while it runs,
// the time left and a ring that empties towards the end, a click on which cancels it. At the end
// "Time's up" shows with a bell for the timer's eight seconds, over the presets again.
Item {
    id: root

    required property QuickTimer timer

    readonly property color tint: SystemColors.orange
    // The model's values take part in the expressions: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property bool isRunning: timer.isRunning
    readonly property bool isFinished: !isNaN(timer.finishedAt.getTime())
    readonly property real remaining: isRunning ? timer.remaining(timeline.date) : timer.duration

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: root.isRunning ? 1 : 60
    }

    DockTile {
        id: frame

        fixedWidth: 164

        Item {
            width: 140
            height: 48

            Column {
                objectName: "idle"
                anchors.verticalCenter: parent.verticalCenter
                width: 140
                spacing: 4
                visible: opacity > 0
                opacity: root.isRunning ? 0 : 1

                Behavior on opacity {
                    SpringAnimation {
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                }

                CardHeader {
                    id: header

                    objectName: "header"
                    symbol: root.isFinished ? "bell.fill" : "deskclock.fill"
                    title: root.isFinished ? "Time's up" : "Timer"
                    tint: root.tint

                    // The symbol bounces as "Time's up" comes and goes.
                    PopOnTap {
                        target: header
                        trigger: root.isFinished
                    }
                }

                Row {
                    spacing: 5

                    Repeater {
                        model: [1, 5, 10, 15]

                        ButtonBase {
                            id: preset

                            required property int modelData

                            objectName: "preset" + modelData
                            width: 32
                            height: 28
                            accessibleName: "Start a " + preset.modelData + "-minute timer"
                            enabled: !root.isRunning
                            onClicked: root.timer.start(preset.modelData)

                            PressStyle {
                                anchors.fill: parent
                                pressed: preset.pressed
                                pressScale: 0.9
                                cornerRadius: 8

                                Rectangle {
                                    width: 32
                                    height: 28
                                    radius: 8
                                    color: Qt.rgba(1, 1, 1, 0.1)

                                    Column {
                                        anchors.centerIn: parent
                                        spacing: -1

                                        Text {
                                            textFormat: Text.PlainText
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: String(preset.modelData)
                                            color: "white"
                                            font.pixelSize: 12
                                            font.bold: true
                                        }
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: "min"
                                            color: Qt.rgba(1, 1, 1, 0.6)
                                            font.pixelSize: 7
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                }
                            }

                            PanelToolTip {
                                objectName: "help"
                                shown: preset.hovered
                                text: "Start a " + preset.modelData + "-minute timer"
                            }
                        }
                    }
                }
            }

            Row {
                objectName: "running"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                visible: opacity > 0
                opacity: root.isRunning ? 1 : 0

                Behavior on opacity {
                    SpringAnimation {
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                }

                Column {
                    width: 84
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    CardHeader {
                        objectName: "runningHeader"
                        symbol: "deskclock.fill"
                        title: ExtraTileFigures.timerTitle(root.timer.duration)
                        tint: root.tint
                    }
                    RollingText {
                        objectName: "remaining"
                        downward: true
                        text: ExtraTileFigures.minutesSecondsUp(root.remaining)
                        color: "white"
                        font.pixelSize: 19
                        font.weight: Font.DemiBold
                    }
                }

                ButtonBase {
                    id: cancel

                    objectName: "cancel"
                    width: 32
                    height: 32
                    anchors.verticalCenter: parent.verticalCenter
                    accessibleName: "Cancel the timer"
                    enabled: root.isRunning
                    onClicked: root.timer.cancel()

                    PressStyle {
                        anchors.fill: parent
                        pressed: cancel.pressed
                        pressScale: 0.9
                        cornerRadius: 16

                        TrimRing {
                            objectName: "cancelRing"
                            width: 32
                            height: 32
                            fraction: ExtraTileFigures.fraction(root.remaining, root.timer.duration)
                            color: root.tint
                            lineWidth: 3

                            Symbol {
                                name: "xmark"
                                size: 10
                                color: "white"
                                font.bold: true
                            }
                        }
                    }

                    PanelToolTip {
                        objectName: "help"
                        shown: cancel.hovered
                        text: "Cancel the timer"
                    }
                }
            }
        }
    }
}
