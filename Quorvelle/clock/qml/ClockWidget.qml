import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The digital clock: the weekday in capitals, the time of day in the locale's hour cycle, and the
// month and day, all of one tick of a 1-second timeline.
BarTile {
    id: root

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 1
    }

    DockTile {
        id: frame

        fixedWidth: 104

        Column {
            width: 82
            spacing: 0

            Text {
                textFormat: Text.PlainText
                objectName: "weekday"
                width: parent.width
                text: DateText.upper(DateText.format(timeline.date, "EEEE"))
                color: SystemColors.orange
                font.pixelSize: 9
                font.bold: true
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            // "10:58 PM" at this size is wider than the tile's 82 points: it shrinks to fit.
            RollingText {
                objectName: "time"
                transformOrigin: Item.Left
                scale: implicitWidth > 82 ? 82 / implicitWidth : 1
                text: DateText.format(timeline.date, "jm")
                color: "white"
                font.pixelSize: 21
                font.weight: Font.DemiBold
            }

            Text {
                textFormat: Text.PlainText
                objectName: "monthDay"
                width: parent.width
                text: DateText.format(timeline.date, "MMMMd")
                color: SystemColors.secondaryText
                font.pixelSize: 9
                font.weight: Font.Medium
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
