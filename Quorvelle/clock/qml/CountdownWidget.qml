import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// Days, or hours and minutes, to the user's chosen date, or since it; without a date, to the next
// New Year. Redrawn every minute and whenever the title or date changes.
Item {
    id: root

    property string title: "New Year"
    // Seconds since 2001-01-01 UTC; 0 or less for none.
    property real target: 0
    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: TimeTileFigures.countdown(now, target)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    StatTile {
        id: tile

        symbol: "hourglass"
        title: root.title
        tint: SystemColors.pink
        value: root.figures.value
        unit: root.figures.unit
        caption: root.figures.caption
        tileWidth: 128
    }
}
