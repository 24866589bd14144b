import QtQuick
import Quorvelle.Dock.Kit

// One section of a popover's staggered entrance: 8 points lower and transparent while `shown` is
// false; in with the content spring `delay` ms after it turns true; out together with the other
// sections in a short fade. Bind `shown` to the presentation's isContentShown.
Item {
    id: entrance

    property int delay: 0
    property bool shown: false
    // How far below its place the section is now, in points.
    readonly property real offset: lift.y

    opacity: shown ? 1 : 0
    transform: Translate {
        id: lift

        y: entrance.shown ? 0 : 8

        Behavior on y {
            SequentialAnimation {
                PauseAnimation { duration: entrance.shown ? entrance.delay : 0 }
                SpringAnimation {
                    spring: Motion.content.spring
                    damping: Motion.content.damping
                    epsilon: Motion.content.epsilon
                }
            }
        }
    }

    Behavior on opacity {
        SequentialAnimation {
            PauseAnimation { duration: entrance.shown ? entrance.delay : 0 }
            NumberAnimation {
                duration: entrance.shown ? 360 : Motion.contentFadeOut
                easing.type: Easing.OutCubic
            }
        }
    }
}
