import QtQuick
import QtQuick.Shapes
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The eye-break tile: every 20 minutes, 20 seconds looking 20 feet away. While it waits it shows
// the time to the next break on a teal ring and today's count; during a break the whole tile is a
// teal "Look away" card counting the seconds down. A click takes the break now or ends it early;
// the menu pauses and resumes the breaks. The reminder keeps the time, the sounds and the count.
Item {
    id: root

    required property BreakReminder reminder

    readonly property bool isOnBreak: !isNaN(reminder.breakEnds.getTime())
    // The model's values take part in the expressions: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property real remaining: ExtraTileFigures.remaining(isOnBreak ? reminder.breakEnds : reminder.nextDue, timeline.date)
    readonly property color tint: SystemColors.teal

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    function openMenu(request: var): bool {
        menu.show(request);
        return true;
    }
    function click() {
        if (root.isOnBreak)
            root.reminder.restart();
        else
            root.reminder.takeBreak();
    }

    LiveTimeline {
        id: timeline

        interval: root.isOnBreak ? 0.5 : 1
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: root.isOnBreak ? "End the break" : "Take an eye break now"
        onClicked: root.click()

        PanelToolTip {
            objectName: "help"
            shown: area.hovered
            text: root.isOnBreak ? "Click to end the break"
                                 : "Every 20 minutes, look 20 feet away for 20 seconds. Click to take the break now."
        }
    }

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            id: frame

            fixedWidth: 150

            Row {
                objectName: "waiting"
                spacing: 10
                visible: opacity > 0
                opacity: root.isOnBreak ? 0 : 1

                Behavior on opacity {
                    SpringAnimation {
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                }

                TrimRing {
                    objectName: "ring"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    fraction: root.isOnBreak ? 0 : ExtraTileFigures.waitingFraction(root.remaining, root.reminder.intervalMinutes, root.reminder.isOn)
                    color: root.tint
                    lineWidth: 3

                    Symbol {
                        objectName: "symbol"
                        name: root.reminder.isOn ? "eye.fill" : "eye.slash.fill"
                        size: 11
                        color: root.tint
                        font.weight: Font.DemiBold
                    }
                }

                Column {
                    width: 80
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        textFormat: Text.PlainText
                        objectName: "remaining"
                        width: parent.width
                        text: root.reminder.isOn ? ExtraTileFigures.minutesSeconds(root.remaining) : "Paused"
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    TileCaption {
                        objectName: "caption"
                        // Shrinks rather than cuts where the font runs wider than the column.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        width: parent.width
                        text: root.reminder.isOn ? "until an eye break" : "Right-click to resume"
                    }
                    TileCaption {
                        objectName: "count"
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        width: parent.width
                        text: ExtraTileFigures.countToday(root.reminder.countToday)
                    }
                }
            }
        }

        // The break card covers the whole tile: teal, fading from the top-left corner to the
        // bottom-right one.
        Shape {
            objectName: "breakCard"
            width: 150
            height: 56
            visible: opacity > 0
            opacity: root.isOnBreak ? 1 : 0

            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: 150
                    y2: 56
                    GradientStop { position: 0; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.85) }
                    GradientStop { position: 1; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.5) }
                }

                PathSvg {
                    path: "M15,0 H135 A15,15 0 0 1 150,15 V41 A15,15 0 0 1 135,56 H15 A15,15 0 0 1 0,41 V15 A15,15 0 0 1 15,0 Z"
                }
            }

            Behavior on opacity {
                SpringAnimation {
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }

            Row {
                anchors.centerIn: parent
                spacing: 10

                TrimRing {
                    objectName: "breakRing"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    fraction: root.isOnBreak ? ExtraTileFigures.fraction(root.remaining, 20) : 0
                    color: "white"
                    lineWidth: 3

                    RollingText {
                        objectName: "breakSeconds"
                        downward: true
                        text: root.isOnBreak ? String(ExtraTileFigures.secondsUp(root.remaining)) : ""
                        color: "white"
                        font.pixelSize: 12
                        font.bold: true
                    }
                }

                Column {
                    width: 80
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        objectName: "lookAway"
                        text: "Look away"
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "distance"
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        width: parent.width
                        text: "20 feet away"
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 9
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    // A real menu: the bar's window is too small to hold one drawn inside it.
    TileMenu {
        id: menu

        Platform.MenuItem {
            objectName: "pauseItem"
            text: root.reminder.isOn ? "Pause Eye Breaks" : "Resume Eye Breaks"
            onTriggered: root.reminder.isOn = !root.reminder.isOn
        }
    }
}
