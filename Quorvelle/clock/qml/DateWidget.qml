import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The date: the short weekday in red capitals over the day of the month.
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

        fixedWidth: 56

        Column {
            spacing: 0

            Text {
                textFormat: Text.PlainText
                objectName: "weekday"
                anchors.horizontalCenter: parent.horizontalCenter
                text: DateText.upper(DateText.format(timeline.date, "EEE"))
                color: SystemColors.red
                font.pixelSize: 10
                font.bold: true
            }

            Text {
                textFormat: Text.PlainText
                objectName: "day"
                anchors.horizontalCenter: parent.horizontalCenter
                text: DateText.format(timeline.date, "d")
                color: "white"
                font.pixelSize: 24
                font.weight: Font.DemiBold
            }
        }
    }
}
