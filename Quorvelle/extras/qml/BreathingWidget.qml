import QtQuick
import QtQuick.Shapes
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The breathing tile: a click starts one minute of box breathing (four rounds of in, hold, out,
// hold, four seconds each) and a second click stops it early. A ring fills over the minute and a
// glowing circle grows while breathing in and shrinks while breathing out. The start time lives
// only in the tile on screen.
Item {
    id: root

    // When the running exercise started; undefined while idle.
    property var startedAt: undefined

    readonly property bool isIdle: startedAt === undefined || startedAt === null
    readonly property color tint: Qt.rgba(0.36, 0.78, 0.95, 1)
    // The exercise at the tick's date; null while idle.
    readonly property var cycle: isIdle ? null : ExtraTileFigures.breathing(startedAt, timeline.date)
    readonly property real circleScale: isIdle ? 0.7 : (cycle.inhaled ? 0.92 : 0.45)
    // Where the exercise had got to at the last tick, so a clock set back resumes there.
    property real lastElapsed: 0

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    function toggle() {
        root.startedAt = root.isIdle ? new Date() : undefined;
    }

    // The end of the minute and a clock set back are handled once the tick has been drawn.
    onCycleChanged: if (cycle) Qt.callLater(root.follow)

    function follow() {
        if (!cycle)
            return;
        if (cycle.isFinished) {
            root.startedAt = undefined;
        } else if (timeline.date < startedAt) {
            root.startedAt = new Date(timeline.date.getTime() - root.lastElapsed * 1000);
        } else {
            root.lastElapsed = (timeline.date - startedAt) / 1000;
        }
    }
    onStartedAtChanged: if (isIdle) lastElapsed = 0

    LiveTimeline {
        id: timeline

        interval: root.isIdle ? 60 : 1
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: root.isIdle ? "Start breathing" : "Stop breathing"
        onClicked: root.toggle()

        PanelToolTip {
            objectName: "help"
            shown: area.hovered
            text: root.isIdle ? "Breathe in, hold, breathe out and hold, 4 seconds each" : "Click to stop"
        }
    }

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            id: frame

            fixedWidth: 160

            Row {
                spacing: 10

                TrimRing {
                    objectName: "ring"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 38
                    height: 38
                    fraction: root.cycle ? root.cycle.fraction : 0
                    color: root.tint
                    lineWidth: 2.5

                    Shape {
                        id: circle

                        objectName: "circle"
                        width: 38 - 2.5
                        height: width
                        scale: root.circleScale

                        // Keyed to the phase: the circle grows through "Breathe in", stands through
                        // "Hold" and shrinks through "Breathe out"; idle it settles quickly.
                        Behavior on scale {
                            NumberAnimation {
                                duration: root.isIdle ? 350 : 4000
                                easing.type: Easing.InOutQuad
                            }
                        }

                        ShapePath {
                            strokeColor: "transparent"
                            fillGradient: RadialGradient {
                                centerX: circle.width / 2
                                centerY: circle.height / 2
                                centerRadius: 16
                                focalX: centerX
                                focalY: centerY
                                focalRadius: 1
                                GradientStop { position: 0; color: Qt.rgba(0.36, 0.78, 0.95, 0.95) }
                                GradientStop { position: 1; color: Qt.rgba(0.36, 0.78, 0.95, 0.35) }
                            }

                            PathAngleArc {
                                centerX: circle.width / 2
                                centerY: circle.height / 2
                                radiusX: circle.width / 2
                                radiusY: circle.height / 2
                                startAngle: 0
                                sweepAngle: 360
                            }
                        }
                    }
                }

                Item {
                    width: 94
                    height: 44
                    anchors.verticalCenter: parent.verticalCenter

                    Column {
                        objectName: "idle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 1
                        visible: opacity > 0
                        opacity: root.isIdle ? 1 : 0

                        Behavior on opacity {
                            SpringAnimation {
                                spring: Motion.snappy.spring
                                damping: Motion.snappy.damping
                                epsilon: Motion.snappy.epsilon
                            }
                        }

                        CardHeader {
                            symbol: "lungs.fill"
                            title: "Breathing"
                            tint: root.tint
                        }
                        Text {
                            objectName: "title"
                            // Shrinks rather than cuts where the font runs wider than the column.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            width: parent.width
                            text: "Box breathing"
                            color: "white"
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        TileCaption {
                            objectName: "hint"
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 7
                            width: parent.width
                            text: "Click for 1 minute"
                        }
                    }

                    Column {
                        objectName: "running"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 1
                        visible: opacity > 0
                        opacity: root.isIdle ? 0 : 1

                        Behavior on opacity {
                            SpringAnimation {
                                spring: Motion.snappy.spring
                                damping: Motion.snappy.damping
                                epsilon: Motion.snappy.epsilon
                            }
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "phase"
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            width: parent.width
                            text: root.cycle ? root.cycle.phaseName : ""
                            color: "white"
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        RollingText {
                            objectName: "secondsLeft"
                            downward: true
                            text: root.cycle ? String(root.cycle.secondsLeft) : ""
                            color: "white"
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                        }
                        TileCaption {
                            objectName: "round"
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 7
                            width: parent.width
                            text: root.cycle ? "Round " + root.cycle.round + " of 4" : ""
                        }
                    }
                }
            }
        }
    }
}
