pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock
import Quorvelle.Extras

// The meeting planner's settings: a picker for each of three cities and, below them, the day's
// hours of every city with the ones they share at work. A choice writes the city list at once.
Column {
    id: root

    required property TimeTileSettings settings

    readonly property string stored: settings.meetingZones
    readonly property var ids: ExtraPanelFigures.meetingIds(stored)

    width: 308
    spacing: 10

    LiveTimeline {
        id: tick

        interval: 60
    }

    Repeater {
        model: 3

        PanelRow {
            id: cityRow

            required property int index
            readonly property string chosen: root.ids[index] ?? ""
            readonly property var options: ExtraPanelFigures.meetingOptions(root.stored, index)

            width: root.width

            Text {
                textFormat: Text.PlainText
                text: "City " + (cityRow.index + 1)
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }

            Item { Layout.fillWidth: true }

            PanelComboBox {
                objectName: "city" + cityRow.index
                accessibleName: "City " + (cityRow.index + 1)
                Layout.preferredWidth: 180
                Layout.preferredHeight: 22
                model: cityRow.options
                textRole: "name"
                currentIndex: cityRow.options.findIndex(option => option.identifier === cityRow.chosen)
                onActivated: index => root.settings.meetingZones
                    = ExtraPanelFigures.meetingChoice(root.stored, cityRow.index, cityRow.options[index].identifier)
            }
        }
    }

    MeetingTimelineView {
        objectName: "timeline"
        width: root.width
        timeline: ExtraPanelFigures.meetingTimeline(tick.date, root.stored)
    }
}
