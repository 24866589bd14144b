import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Calendar

// The first two of today's remaining events, each with its calendar colour, title, a join button
// when it has a meeting link, and its start ("All day" for all-day events). A click on the tile
// opens the desktop's calendar application; a click on a join button opens only the meeting.
BarTile {
    id: root

    required property CalendarModel calendar

    readonly property var shown: calendar.today.slice(0, 2)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // Under the tile: the join and access buttons above it take their own clicks.
    ButtonBase {
        objectName: "openCalendar"
        anchors.fill: parent
        hoverEnabled: false
        accessibleName: "Open the calendar"
        onClicked: root.calendar.showCalendarApplication()
    }

    DockTile {
        id: frame

        fixedWidth: 210

        Item {
            width: 186
            height: column.implicitHeight

            Column {
                id: column

                width: 186
                spacing: 3

                Text {
                    text: "Today"
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }

                Loader {
                    width: 186
                    sourceComponent: !root.calendar.hasAccess ? noAccess : root.shown.length === 0 ? noEvents : events
                }
            }
        }
    }

    Component {
        id: noAccess

        Item {
            implicitWidth: accessButton.implicitWidth
            implicitHeight: accessButton.implicitHeight

            PressStyle {
                id: accessButton

                pressed: accessArea.pressed
                pressScale: 0.9

                Text {
                    objectName: "requestAccess"
                    text: "Show my calendar"
                    color: SystemColors.blue
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }

            ButtonBase {
                id: accessArea

                objectName: "requestAccessArea"
                anchors.fill: accessButton
                hoverEnabled: false
                accessibleName: "Show my calendar"
                onClicked: root.calendar.requestAccess()
            }
        }
    }

    Component {
        id: noEvents

        Text {
            objectName: "noMoreEvents"
            text: "No more events"
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    Component {
        id: events

        Column {
            objectName: "events"
            spacing: 3

            Repeater {
                model: root.shown

                RowLayout {
                    id: row

                    required property var modelData

                    objectName: "eventRow"
                    width: 186
                    spacing: 6

                    Rectangle {
                        Layout.preferredWidth: 6
                        Layout.preferredHeight: 6
                        radius: 3
                        color: row.modelData.color
                    }

                    Text {
                        objectName: "eventTitle"
                        Layout.fillWidth: true
                        // The spacer of at least 4 points before the join button or the time.
                        Layout.rightMargin: 4
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }

                    Loader {
                        active: row.modelData.hasMeetingURL
                        visible: active
                        sourceComponent: JoinButton {
                            objectName: "join"
                            url: row.modelData.meetingURL
                            size: 18
                            symbolSize: 8
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "eventTime"
                        text: CalendarTileText.eventTime(row.modelData.start, row.modelData.isAllDay)
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}
