import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// How long the machine has run since its last boot, and when that was. Redrawn every minute.
BarTile {
    id: root

    // Read once per process; a test sets its own.
    property date bootTime: SystemFacts.bootTime()
    // The moment of the current tick.
    property date now: new Date()

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 96

        Column {
            width: 74
            spacing: 3

            CardHeader {
                symbol: "power"
                title: "Uptime"
                tint: SystemColors.indigo
            }

            Text {
                textFormat: Text.PlainText
                objectName: "duration"
                width: parent.width
                text: SystemFacts.compactDuration((root.now.getTime() - root.bootTime.getTime()) / 1000)
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            // On one line at its own width: the weekday and time may reach into the tile's margin.
            Text {
                textFormat: Text.PlainText
                objectName: "since"
                text: SystemFacts.sinceText(root.bootTime)
                color: SystemColors.secondaryText
                font.pixelSize: 9
                font.weight: Font.Medium
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
        }
    }
}
