pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// The hours of today, in the first city's day, that are working time (9:00 to 17:00) in two or
// three cities. Redrawn every minute and whenever the stored cities change.
Item {
    id: root

    // "meetingZones": zone identifiers joined by ",".
    property string stored: ""
    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: TimeTileFigures.meetingPlanner(now, stored)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 170

        Column {
            width: 146
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "person.2.wave.2.fill"
                title: root.figures.title
                tint: SystemColors.teal
            }

            Text {
                textFormat: Text.PlainText
                objectName: "headline"
                text: root.figures.headline
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
            }

            HourStrip {
                objectName: "strip"
                slots: root.figures.slots
                now: root.figures.now
                stripWidth: 146
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: root.figures.help
    }
}
