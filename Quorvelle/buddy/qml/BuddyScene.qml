pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quorvelle.Dock.Kit

// Buddy, drawn on a 58-point square from the character's inputs: "status" picks the face and what
// floats around it (0 idle, 1 working, 2 needs input, 3 done, 4 thinking, 5 sleeping, 6 error,
// 7 listening), "lookX" and "lookY" move the pupils, and the one-shots move the whole figure while
// they play. Every motion is a function of the player's clock.
Item {
    id: root

    required property AnimationPlayer player

    readonly property real t: player.time
    readonly property int status: Math.round(player.numbers.status ?? 0)
    readonly property real lookX: player.numbers.lookX ?? 0
    readonly property real lookY: player.numbers.lookY ?? 0
    readonly property string oneShot: player.trigger
    readonly property real p: player.triggerProgress
    // 0 at both ends of a one-shot, 1 in its middle.
    readonly property real arc: Math.sin(Math.PI * p)

    readonly property bool isSleeping: status === 5
    readonly property bool isError: status === 6
    readonly property bool eyesClosed: isSleeping || (t % 3.7) < 0.12
    readonly property bool isWinking: oneShot === "wink" && p > 0.15 && p < 0.85

    readonly property color bodyTop: isError ? "#ff8a80" : isSleeping ? "#8a88d6" : "#9d9bff"
    readonly property color bodyBottom: isError ? "#e5484d" : isSleeping ? "#5d5bb0" : "#6e6af0"

    Item {
        id: art

        width: 58
        height: 58
        anchors.centerIn: parent
        scale: Math.min(root.width, root.height) / 58

        // Celebrate: confetti thrown out from behind Buddy.
        Repeater {
            model: root.oneShot === "celebrate" ? 8 : 0

            Rectangle {
                required property int index

                readonly property real angle: Math.PI * (1.05 + 0.9 * index / 7)
                readonly property real distance: 18 + 16 * root.p

                x: 29 + Math.cos(angle) * distance
                y: 24 + Math.sin(angle) * distance + 18 * root.p * root.p
                width: 3
                height: 4.5
                rotation: root.p * 540 + index * 40
                color: ["#ff375f", "#ffd60a", "#30d158", "#64d2ff"][index % 4]
                opacity: 1 - root.p * root.p
            }
        }

        Item {
            id: figure

            readonly property real breathe: root.isSleeping ? Math.sin(root.t * 1.3) * 0.8
                                                            : Math.sin(root.t * (root.status === 1 ? 6 : 2.6)) * 1
            readonly property real jump: ["celebrate", "jump", "highFive", "startle"].includes(root.oneShot)
                                         ? -9 * root.arc : 0
            readonly property real shake: ["shake", "sneeze"].includes(root.oneShot)
                                          ? Math.sin(root.p * Math.PI * 8) * 3.5 * (1 - root.p) : 0

            width: 58
            height: 58
            x: shake
            y: breathe + jump + (root.oneShot === "nod" || root.oneShot === "sip" || root.oneShot === "drink"
                                 ? 2.5 * Math.sin(root.p * Math.PI * 4) : 0)
            rotation: root.oneShot === "spin" ? 360 * root.p
                    : root.oneShot === "shake" ? Math.sin(root.p * Math.PI * 8) * 9 * (1 - root.p)
                    : root.oneShot === "dance" ? Math.sin(root.p * Math.PI * 6) * 14
                    : root.oneShot === "lookAround" ? Math.sin(root.p * Math.PI * 2) * 6 : 0
            transform: Scale {
                origin.x: 29
                origin.y: 52
                yScale: root.oneShot === "stretch" ? 1 + 0.14 * root.arc
                      : root.oneShot === "startle" ? 1 + 0.08 * root.arc : 1
                xScale: root.oneShot === "stretch" ? 1 - 0.06 * root.arc : 1
            }

            // Body.
            Rectangle {
                x: 9
                y: 10
                width: 40
                height: 42
                radius: 19
                gradient: Gradient {
                    GradientStop { position: 0; color: root.bodyTop }
                    GradientStop { position: 1; color: root.bodyBottom }
                }
            }

            // Cheeks.
            Repeater {
                model: 2

                Rectangle {
                    required property int index

                    x: index === 0 ? 14 : 38
                    y: 32
                    width: 6
                    height: 4
                    radius: 2
                    color: "#ff8fb1"
                    opacity: root.isError ? 0 : 0.55
                }
            }

            // Eyes: open with pupils that follow the look, shut as lines, happy arcs when done,
            // crosses in an error.
            Repeater {
                model: 2

                Item {
                    id: eye

                    required property int index

                    readonly property bool shut: root.eyesClosed || (index === 1 && root.isWinking)
                    readonly property real sweep: root.oneShot === "peek" || root.oneShot === "lookAround"
                                                  ? Math.sin(root.p * Math.PI * 2) : 0

                    x: index === 0 ? 17 : 32
                    y: 19
                    width: 9
                    height: 12

                    Rectangle {
                        visible: !eye.shut && root.status !== 3 && !root.isError
                        anchors.fill: parent
                        radius: 4.5
                        color: "white"

                        Rectangle {
                            width: 5
                            height: 6
                            radius: 2.5
                            color: "#1f1d3a"
                            x: 2 + Math.max(-1, Math.min(1, root.lookX + eye.sweep)) * 2
                            y: 3 + Math.max(-1, Math.min(1, root.lookY)) * 2.5
                        }
                    }

                    Shape {
                        visible: eye.shut || root.status === 3 || root.isError
                        anchors.fill: parent

                        ShapePath {
                            strokeColor: "#1f1d3a"
                            strokeWidth: 1.8
                            fillColor: "transparent"
                            capStyle: ShapePath.RoundCap
                            PathSvg {
                                path: root.isError ? "M 1.5 3 L 7.5 9 M 7.5 3 L 1.5 9"
                                    : root.status === 3 ? "M 1 8 Q 4.5 2 8 8"
                                    : "M 1 7 Q 4.5 9 8 7"
                            }
                        }
                    }
                }
            }

            // Mouth.
            Shape {
                x: 20
                y: 34
                width: 18
                height: 10

                ShapePath {
                    strokeColor: "#1f1d3a"
                    strokeWidth: 1.8
                    fillColor: root.status === 2 || root.oneShot === "startle" ? "#1f1d3a" : "transparent"
                    capStyle: ShapePath.RoundCap
                    PathSvg {
                        path: {
                            if (root.status === 2 || root.oneShot === "startle")
                                return "M 7 3 Q 9 1 11 3 Q 12 6 9 7 Q 6 6 7 3";
                            if (root.isError)
                                return "M 4 7 Q 9 2 14 7";
                            if (root.isSleeping || root.status === 1 || root.status === 4)
                                return "M 6 4 L 12 4";
                            if (root.oneShot === "celebrate" || root.status === 3)
                                return "M 3 2 Q 9 10 15 2 Z";
                            return "M 4 2 Q 9 7 14 2";
                        }
                    }
                }
            }

            // The waving arm, raised from the right side, with its hand.
            Item {
                visible: root.oneShot === "wave" || root.oneShot === "highFive"
                x: 42
                y: 13
                width: 8
                height: 20
                transform: Rotation {
                    origin.x: 4
                    origin.y: 19
                    angle: 28 + Math.sin(root.p * Math.PI * 6) * 24 * (root.oneShot === "wave" ? 1 : 0)
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: root.bodyBottom
                    border.color: root.bodyTop
                    border.width: 1
                }
                Rectangle {
                    x: -1
                    y: -3
                    width: 10
                    height: 10
                    radius: 5
                    color: root.bodyTop
                }
            }

            // Working: a little keyboard and two hands tapping on it.
            Item {
                visible: root.status === 1 || root.oneShot === "typing"

                Rectangle { x: 14; y: 46; width: 30; height: 6; radius: 2; color: "#3a3a4a" }
                Rectangle { x: 16; y: 47; width: 26; height: 1.5; color: "#6f6f86" }
                Repeater {
                    model: 2

                    Rectangle {
                        required property int index

                        x: index === 0 ? 17 : 35
                        y: 42 + Math.max(0, Math.sin(root.t * 14 + index * Math.PI)) * 2.5
                        width: 7
                        height: 5
                        radius: 2.5
                        color: root.bodyBottom
                    }
                }
            }
        }

        // Needs input: an orange badge with "!" that pulses.
        Rectangle {
            visible: root.status === 2
            x: 42
            y: 2
            width: 13
            height: 13
            radius: 6.5
            color: "#ff9f0a"
            scale: 1 + 0.12 * Math.sin(root.t * 6)

            Text {
                anchors.centerIn: parent
                text: "!"
                color: "white"
                font.pixelSize: 10
                font.bold: true
            }
        }

        // Done: a green check badge.
        Rectangle {
            visible: root.status === 3
            x: 42
            y: 2
            width: 13
            height: 13
            radius: 6.5
            color: "#30d158"

            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "white"
                    strokeWidth: 1.8
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathSvg { path: "M 3.5 6.5 L 5.8 9 L 9.8 4.2" }
                }
            }
        }

        // Thinking: three dots that light up in turn.
        Row {
            visible: root.status === 4
            x: 38
            y: 3
            spacing: 2

            Repeater {
                model: 3

                Rectangle {
                    required property int index

                    width: 4
                    height: 4
                    radius: 2
                    color: "white"
                    opacity: 0.35 + 0.65 * Math.max(0, Math.sin(root.t * 4 - index * 0.9))
                }
            }
        }

        // Listening: sound waves beside the head.
        Shape {
            visible: root.status === 7
            x: 48
            y: 16
            width: 10
            height: 20
            opacity: 0.55 + 0.45 * Math.sin(root.t * 5)

            ShapePath {
                strokeColor: "#64d2ff"
                strokeWidth: 1.6
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M 2 6 Q 5 10 2 14 M 5 3 Q 10 10 5 17" }
            }
        }

        // Sleeping: "z"s rising from the head.
        Repeater {
            model: root.isSleeping ? 3 : 0

            Text {
                required property int index

                readonly property real phase: (root.t * 0.35 + index / 3) % 1

                x: 42 + phase * 8
                y: 12 - phase * 12
                text: "z"
                color: "white"
                font.pixelSize: 7 + phase * 4
                font.bold: true
                opacity: 1 - phase
            }
        }

        // Love: a heart that rises and fades.
        Text {
            visible: root.oneShot === "love"
            x: 40
            y: 8 - 10 * root.p
            text: "\u2665"
            color: "#ff375f"
            font.pixelSize: 12
            opacity: 1 - root.p
        }
    }
}
