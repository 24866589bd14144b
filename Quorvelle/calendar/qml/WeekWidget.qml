import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Calendar

// The month's name and the seven days of the current week from the user's first weekday, today
// highlighted. Redrawn every minute, so the highlight moves on within a minute of midnight.
BarTile {
    id: root

    // 1 (Monday) to 7 (Sunday): the locale's unless a test sets it.
    property int firstDayOfWeek: CalendarTileText.firstDayOfWeek()
    // The moment of the current tick.
    property date now: new Date()

    readonly property var days: CalendarTileText.weekDays(now, firstDayOfWeek)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 236

        Column {
            spacing: 3

            Text {
                textFormat: Text.PlainText
                objectName: "month"
                text: CalendarTileText.monthName(root.now)
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 9
                font.weight: Font.DemiBold
            }

            Row {
                objectName: "days"
                spacing: 4

                Repeater {
                    model: root.days

                    Rectangle {
                        id: cell

                        required property var modelData

                        objectName: "day"
                        width: 26
                        height: 32
                        radius: 8
                        color: modelData.isToday ? SystemColors.blue : "transparent"

                        Column {
                            anchors.centerIn: parent
                            spacing: 1

                            Text {
                                textFormat: Text.PlainText
                                objectName: "weekday"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.weekday
                                color: cell.modelData.isToday ? "white" : Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 8
                                font.weight: Font.DemiBold
                            }

                            Text {
                                textFormat: Text.PlainText
                                objectName: "dayNumber"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.day
                                color: "white"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }
    }
}
