pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// Today's date beside a grid of this month, today on a red capsule and days with calendar events
// dotted; the weekend columns are dimmed wherever the locale's week begins. The events are asked for
// when the tile is shown and again on the first tick of a new day (the source decides whether a
// load is due); a click brings up the calendar application.
Item {
    id: root

    // Day numbers of this month that have events.
    property list<int> eventDays: []
    // Called with a date to load the events of its month; none in the gallery.
    property var refresh: null
    // Brings up the calendar application; none in the gallery.
    property var openCalendar: null
    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: ExtraTimeFigures.month(now, eventDays)
    readonly property string dayKey: ExtraTimeFigures.dayKey(now)
    // The day the events were last asked for.
    property string refreshedDay: ""

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    function refreshForDay() {
        if (dayKey === "" || dayKey === refreshedDay)
            return;
        refreshedDay = dayKey;
        if (typeof refresh === "function")
            refresh(now);
    }

    onDayKeyChanged: refreshForDay()
    Component.onCompleted: refreshForDay()

    LiveTimeline {
        interval: 60
        onDateChanged: root.now = date
    }

    ButtonBase {
        objectName: "button"
        anchors.fill: parent
        enabled: typeof root.openCalendar === "function"
        hoverEnabled: false
        accessibleName: "Open the calendar"
        onClicked: root.openCalendar()
    }

    DockTile {
        id: frame

        fixedWidth: 204

        Row {
            spacing: 10

            Column {
                width: 34
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    textFormat: Text.PlainText
                    objectName: "month"
                    text: root.figures.month ?? ""
                    color: SystemColors.red
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "day"
                    text: root.figures.day ?? ""
                    color: "white"
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "weekday"
                    text: root.figures.weekday ?? ""
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                }
            }

            Column {
                objectName: "grid"
                anchors.verticalCenter: parent.verticalCenter

                Repeater {
                    model: root.figures.rows ?? []

                    Row {
                        id: week

                        required property var modelData

                        objectName: "week"

                        Repeater {
                            model: week.modelData

                            Item {
                                id: cell

                                required property var modelData

                                objectName: "cell"
                                width: 19
                                height: root.figures.rowHeight

                                Item {
                                    visible: cell.modelData.day > 0
                                    anchors.centerIn: parent
                                    width: 13
                                    height: 8.4
                                    // The dot is drawn only: a screen reader hears it with the day.
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: cell.modelData.hasDot ? cell.modelData.day + ", with events"
                                                                           : String(cell.modelData.day)

                                    Rectangle {
                                        objectName: "today"
                                        anchors.fill: parent
                                        visible: cell.modelData.isToday
                                        radius: height / 2
                                        color: SystemColors.red
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        objectName: "number"
                                        anchors.centerIn: parent
                                        text: String(cell.modelData.day)
                                        Accessible.ignored: true
                                        color: cell.modelData.isToday ? "white"
                                             : cell.modelData.isWeekend ? Qt.rgba(1, 1, 1, 0.4)
                                             : Qt.rgba(1, 1, 1, 0.72)
                                        font.pixelSize: 7
                                        font.weight: cell.modelData.isToday ? Font.Black : Font.DemiBold
                                    }
                                    Rectangle {
                                        objectName: "dot"
                                        visible: cell.modelData.hasDot
                                        // On the top-trailing corner, moved 2.4 right and 0.2 down.
                                        x: parent.width - width + 2.4
                                        y: 0.2
                                        width: 2.6
                                        height: 2.6
                                        radius: 1.3
                                        color: SystemColors.red
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
