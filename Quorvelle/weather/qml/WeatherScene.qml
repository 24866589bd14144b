pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quorvelle.Dock.Kit

// The animated weather symbol, drawn on a 36-point square from the player's "kind": 0 clear sky,
// 1 sun behind a cloud, 2 overcast, 3 rain, 4 snow, 5 thunderstorm, 6 fog. Everything moves with
// the player's clock: rays turn, clouds drift, rain and snow fall, lightning flickers, fog slides.
Item {
    id: root

    required property AnimationPlayer player

    readonly property int kind: Math.round(player.numbers.kind ?? 0)
    readonly property real t: player.time
    readonly property bool hasSun: kind === 0 || kind === 1
    readonly property bool hasCloud: kind >= 1 && kind <= 5
    readonly property color sunColor: Qt.rgba(1, 0.8, 0, 1)
    readonly property color cloudColor: kind === 5 ? Qt.rgba(0.62, 0.64, 0.72, 1) : Qt.rgba(0.92, 0.93, 0.96, 1)
    readonly property color waterColor: Qt.rgba(0.39, 0.82, 1, 1)

    Item {
        width: 36
        height: 36
        anchors.centerIn: parent
        scale: Math.min(root.width, root.height) / 36

        // The sun: a disc in a turning ring of rays; smaller and up left behind a cloud.
        Item {
            id: sun

            visible: root.hasSun
            width: 36
            height: 36
            scale: root.kind === 0 ? 1 : 0.66
            x: root.kind === 0 ? 0 : -6
            y: root.kind === 0 ? 0 : -7

            Item {
                anchors.fill: parent
                rotation: (root.t * 24) % 360

                Repeater {
                    model: 8

                    Rectangle {
                        id: ray

                        required property int index

                        x: 17
                        y: 2
                        width: 2.4
                        height: 6
                        radius: 1.2
                        color: root.sunColor
                        transform: Rotation { origin.x: 1.2; origin.y: 16; angle: ray.index * 45 }
                    }
                }
            }

            Rectangle {
                readonly property real pulse: 1 + 0.04 * Math.sin(root.t * 2)

                width: 16 * pulse
                height: width
                radius: width / 2
                anchors.centerIn: parent
                color: root.sunColor
            }
        }

        // A second, darker cloud behind the first when overcast.
        Cloud {
            visible: root.kind === 2
            x: 1 + Math.sin(root.t * 0.7) * 1.2
            y: 3
            scale: 0.8
            tint: Qt.rgba(0.7, 0.72, 0.78, 1)
        }

        Cloud {
            visible: root.hasCloud
            x: 6 + Math.sin(root.t * 0.9) * 1.2
            y: root.kind >= 3 ? 5 : 11
            tint: root.cloudColor
        }

        // Rain: streaks falling from under the cloud, each on its own phase.
        Repeater {
            model: root.kind === 3 || root.kind === 5 ? 3 : 0

            Rectangle {
                required property int index

                readonly property real phase: (root.t * 1.4 + index / 3) % 1

                x: 11 + index * 6 - phase * 2
                y: 22 + phase * 11
                width: 2
                height: 5
                radius: 1
                rotation: 15
                color: root.waterColor
                opacity: 1 - phase * 0.6
            }
        }

        // Snow: flakes drifting down and sideways.
        Repeater {
            model: root.kind === 4 ? 4 : 0

            Rectangle {
                required property int index

                readonly property real phase: (root.t * 0.5 + index / 4) % 1

                x: 9 + index * 5.5 + Math.sin((root.t + index) * 2.5) * 1.5
                y: 22 + phase * 12
                width: 4
                height: 4
                radius: 2
                color: "white"
                opacity: 1 - phase * 0.5
            }
        }

        // Lightning: a bolt that flashes twice every two seconds.
        Shape {
            readonly property real phase: root.t % 2

            visible: root.kind === 5
            x: 14
            y: 19
            width: 9
            height: 14
            opacity: phase < 0.12 || (phase > 0.22 && phase < 0.32) ? 1 : 0.55

            ShapePath {
                strokeWidth: 0
                strokeColor: "transparent"
                fillColor: Qt.rgba(1, 0.84, 0.04, 1)
                PathSvg { path: "M 5 0 L 0 8 L 4 8 L 2 14 L 9 5 L 5 5 L 7 0 Z" }
            }
        }

        // Fog: three bands sliding to and fro.
        Repeater {
            model: root.kind === 6 ? 3 : 0

            Rectangle {
                required property int index

                x: 5 + Math.sin(root.t * 0.8 + index * 1.7) * 3
                y: 10 + index * 7
                width: 26 - (index % 2) * 6
                height: 3.5
                radius: 1.75
                color: Qt.rgba(0.85, 0.86, 0.9, 0.9 - index * 0.15)
            }
        }
    }

    component Cloud: Item {
        property color tint: "white"

        width: 26
        height: 16

        Rectangle { x: 0; y: 6; width: 26; height: 10; radius: 5; color: parent.tint }
        Rectangle { x: 4; y: 2; width: 11; height: 11; radius: 5.5; color: parent.tint }
        Rectangle { x: 11; y: 0; width: 13; height: 13; radius: 6.5; color: parent.tint }
    }
}
