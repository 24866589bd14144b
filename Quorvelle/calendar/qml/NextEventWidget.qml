import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Calendar

// The bar's next-event tile: the next timed event of the calendar with when it is, its title and
// calendar colour, and a join button when it has a meeting link. Without calendar access it offers
// to look for the calendars; with nothing left it says so. A click anywhere else brings the
// desktop's calendar application forward.
BarTile {
    id: root

    required property CalendarModel calendar

    // The moment the tile is drawn for, moved on every second while the tile is shown.
    property date now: new Date()

    readonly property var next: calendar.next
    readonly property bool hasNext: next !== undefined && next !== null

    readonly property color red: Qt.rgba(1, 69 / 255, 58 / 255, 1)
    readonly property color green: Qt.rgba(48 / 255, 209 / 255, 88 / 255, 1)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 190

        Item {
            width: 190
            height: 56

            ButtonBase {
                objectName: "openCalendar"
                anchors.fill: parent
                hoverEnabled: false
                accessibleName: "Open the calendar"
                onClicked: root.calendar.showCalendarApplication()
            }

            Loader {
                anchors.fill: parent
                // Until the calendars' first answer the tile stays empty: offering "Show my
                // calendar" before anyone knows would flash it at every start.
                sourceComponent: !root.calendar.isAccessKnown ? null
                    : !root.calendar.hasAccess ? noAccess : root.hasNext ? nextEvent : allDone
            }
        }
    }

    Component {
        id: noAccess

        Item {
            objectName: "noAccess"

            PressStyle {
                id: accessButton

                anchors.centerIn: parent
                width: 166
                height: accessLabel.implicitHeight
                pressed: accessArea.pressed
                pressScale: 0.95

                Column {
                    id: accessLabel

                    width: 166
                    spacing: 3

                    CardHeader {
                        symbol: "calendar"
                        title: "Next Event"
                        tint: root.red
                    }

                    Text {
                        text: "Show my calendar"
                        color: "white"
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }

            ButtonBase {
                id: accessArea

                objectName: "requestAccess"
                anchors.fill: accessButton
                hoverEnabled: false
                accessibleName: "Show my calendar"
                onClicked: root.calendar.requestAccess()
            }
        }
    }

    Component {
        id: allDone

        Item {
            objectName: "allDone"

            Column {
                anchors.centerIn: parent
                width: 166
                spacing: 3

                CardHeader {
                    symbol: "calendar"
                    title: "Next Event"
                    tint: root.red
                }

                Text {
                    text: "All done today"
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                }
            }
        }
    }

    Component {
        id: nextEvent

        RowLayout {
            objectName: "nextEvent"
            spacing: 8

            Rectangle {
                Layout.leftMargin: 12
                Layout.preferredWidth: 4
                Layout.preferredHeight: 38
                radius: 2
                color: root.next.color
            }

            Column {
                Layout.fillWidth: true
                spacing: 1

                Text {
                    textFormat: Text.PlainText
                    objectName: "timeText"
                    width: parent.width
                    text: NextEventTime.text(root.next.start, root.next.end, root.now)
                    color: NextEventTime.hasStarted(root.next.start, root.now) ? root.green : root.next.color
                    font.pixelSize: 9
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Text {
                    objectName: "titleText"
                    width: parent.width
                    text: root.next.title
                    // Titles come from calendar files: never read as markup.
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Loader {
                Layout.rightMargin: 12
                active: root.next.hasMeetingURL
                visible: active
                sourceComponent: JoinButton {
                    objectName: "join"
                    url: root.next.meetingURL
                }
            }

            // Keeps the trailing padding when there is no join button.
            Item {
                visible: !root.next.hasMeetingURL
                Layout.preferredWidth: 4
            }
        }
    }
}
