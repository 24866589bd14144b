import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The stand-up tile: the whole minutes to the next stand-up ("Now" in orange once it is due, "Off"
// while the reminder is off), today's count, and a round button to press after standing up, which
// counts it and starts the next interval. A click elsewhere on the tile opens its settings.
Item {
    id: root

    required property BreakReminder reminder

    readonly property color tint: reminder.isDue ? SystemColors.orange : SystemColors.green
    // The model's values take part in the expression: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property real remaining: ExtraTileFigures.remaining(reminder.nextDue, timeline.date)
    readonly property int count: Math.max(0, reminder.countToday)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // Whether a press at (x, y) in the tile belongs to the button rather than to the tile.
    function ownsPress(x: real, y: real): bool {
        return button.contains(button.mapFromItem(root, x, y));
    }

    LiveTimeline {
        id: timeline

        interval: 30
    }

    DockTile {
        id: frame

        fixedWidth: 140

        Row {
            spacing: 10

            Column {
                width: 68
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                CardHeader {
                    symbol: "figure.stand"
                    title: "Stand Up"
                    tint: root.tint
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "status"
                    width: parent.width
                    text: ExtraTileFigures.standUpStatus(root.reminder.isOn, root.reminder.isDue, root.remaining)
                    color: root.reminder.isOn && root.reminder.isDue ? SystemColors.orange : "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Row {
                    RollingText {
                        objectName: "count"
                        text: String(root.count)
                        color: SystemColors.secondaryText
                        font.pixelSize: 9
                        font.weight: Font.Medium
                    }
                    TileCaption {
                        text: " today"
                    }
                }
            }

            ButtonBase {
                id: button

                objectName: "stoodUp"
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                accessibleName: "I stood up"
                onClicked: root.reminder.takeBreak()

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: root.tint
                }

                Symbol {
                    id: figure

                    anchors.centerIn: parent
                    name: "figure.stand"
                    size: 13
                    color: "white"
                    font.bold: true
                }

                PanelToolTip {
                    objectName: "help"
                    shown: button.hovered
                    text: "I stood up"
                }

                PopOnTap {
                    target: button
                    trigger: root.reminder.countToday
                }
                // The figure bounces with every stand-up counted.
                PopOnTap {
                    target: figure
                    trigger: root.reminder.countToday
                }
            }
        }
    }
}
