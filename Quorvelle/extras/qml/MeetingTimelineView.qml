pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// The meeting planner's day: for each city a row of 24 hour cells (the first city's hours of
// today), full teal where every city is at work, faint teal where only this one is, ringed at the
// current hour; the hour scale; and the best time to meet. The figures come worked out.
Column {
    id: root

    // ExtraPanelFigures.meetingTimeline: {rows, currentHour, headline, detail}.
    required property var timeline

    readonly property real cellsWidth: Math.max(0, width - 44)
    readonly property real cellWidth: Math.max(0, (cellsWidth - 23) / 24)

    topPadding: 4
    spacing: 6

    Repeater {
        model: root.timeline.rows

        Row {
            id: cityRow

            required property var modelData
            required property int index

            objectName: "timelineRow" + index
            spacing: 6
            height: 16

            Text {
                objectName: "label"
                width: 38
                anchors.verticalCenter: parent.verticalCenter
                text: cityRow.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: SystemColors.secondaryText
                font.pixelSize: 9
                font.bold: true
            }

            Row {
                spacing: 1

                Repeater {
                    model: cityRow.modelData.cells

                    Rectangle {
                        id: cell

                        required property var modelData
                        required property int index
                        readonly property string tooltip: modelData.tooltip
                        readonly property bool isCurrent: index === root.timeline.currentHour

                        objectName: "cell"
                        width: root.cellWidth
                        height: 16
                        radius: 2
                        color: modelData.state === "shared" ? SystemColors.teal
                            : modelData.state === "working" ? Qt.rgba(0.25, 0.80, 0.88, 0.3)
                            : Qt.rgba(1, 1, 1, 0.06)
                        border.width: isCurrent ? 1 : 0
                        border.color: "white"

                        HoverHandler {
                            onHoveredChanged: {
                                if (hovered) {
                                    tip.parent = cell;
                                    tip.text = cell.tooltip;
                                    tip.shown = true;
                                } else if (tip.parent === cell) {
                                    tip.shown = false;
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        spacing: 6

        Item { width: 38; height: 1 }

        Repeater {
            model: [0, 6, 12, 18]

            Text {
                textFormat: Text.PlainText
                required property int modelData

                width: root.cellsWidth / 4
                text: (modelData < 10 ? "0" : "") + modelData + ":00"
                color: Qt.rgba(1, 1, 1, 0.35)
                font.pixelSize: 8
                font.weight: Font.Medium
            }
        }
    }

    Text {
        objectName: "headline"
        width: root.width
        text: root.timeline.headline
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "white"
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }

    Text {
        objectName: "detail"
        width: root.width
        text: root.timeline.detail
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: SystemColors.secondaryText
        font.pixelSize: 10
    }

    // One tooltip for all cells, moved to the cell under the pointer.
    PanelToolTip {
        id: tip

        objectName: "cellTip"
        shown: false
    }
}
