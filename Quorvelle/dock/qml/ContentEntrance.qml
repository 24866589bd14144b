import QtQuick
import Quorvelle

// One section of a popover's staggered entrance: 8 points lower and transparent while `shown` is
// false; in with the content spring `delay` ms after it turns true; out together with the other
// sections in a short ease-out. Bind `shown` to the presentation's isContentShown.
Item {
    id: entrance

    property int delay: 0
    property bool shown: false
    // How far below its place the section is now, in points.
    readonly property real offset: lift.y

    transform: Translate { id: lift }

    states: State {
        name: "out"
        when: !entrance.shown

        PropertyChanges { target: lift; y: 8 }
        PropertyChanges { target: entrance; opacity: 0 }
    }

    transitions: [
        Transition {
            to: "out"

            NumberAnimation {
                targets: [lift, entrance]
                properties: "y,opacity"
                duration: Motion.contentFadeOut
                easing.type: Easing.OutCubic
            }
        },
        Transition {
            from: "out"

            SequentialAnimation {
                PauseAnimation { duration: entrance.delay }
                ParallelAnimation {
                    SpringAnimation {
                        target: lift
                        property: "y"
                        spring: Motion.content.spring
                        damping: Motion.content.damping
                        epsilon: Motion.content.epsilon
                    }
                    NumberAnimation {
                        target: entrance
                        property: "opacity"
                        duration: 360
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    ]
}
