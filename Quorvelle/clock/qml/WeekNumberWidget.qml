pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// The ISO week number of today, whatever the locale's first weekday. Redrawn every minute.
Item {
    id: root

    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: TimeTileFigures.weekNumber(now)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 56

        Column {
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Week"
                font.capitalization: Font.AllUppercase
                color: SystemColors.indigo
                font.pixelSize: 10
                font.weight: Font.Bold
            }

            Text {
                textFormat: Text.PlainText
                objectName: "week"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.figures.week
                color: "white"
                font.pixelSize: 24
                font.weight: Font.DemiBold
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
