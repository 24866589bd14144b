import QtQuick
import Quorvelle

// The time tiles of the extra widgets, for one kind: the countdown and the meeting planner read
// their keys through the extras' time-tile settings (their defaults without them), the others
// nothing but the time.
Item {
    id: root

    required property string widget
    required property WidgetContext context

    readonly property TimeTileSettings settings: context.extras ? context.extras.timeTiles : null
    readonly property bool isDrawn: loader.item !== null

    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    QtObject {
        id: tiles

        property Component weekNumber: Component { WeekNumberWidget { } }
        property Component countdown: Component {
            CountdownWidget {
                title: root.settings ? root.settings.countdownTitle : "New Year"
                target: root.settings ? root.settings.countdownDate : 0
            }
        }
        property Component weekend: Component { WeekendWidget { } }
        property Component moonPhase: Component { MoonPhaseWidget { } }
        property Component flipClock: Component { FlipClockWidget { } }
        property Component binaryClock: Component { BinaryClockWidget { } }
        property Component meetingPlanner: Component {
            MeetingPlannerWidget { stored: root.settings ? root.settings.meetingZones : "" }
        }
    }

    Loader {
        id: loader

        sourceComponent: tiles[root.widget] ?? null
    }
}
