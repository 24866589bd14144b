pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock

// The month's name, how much of it is reached, and a dot for each of its days: mint before today,
// white today, faint after. Redrawn every second.
BarTile {
    id: root

    // The moment of the current tick.
    property date now: new Date()

    readonly property var figures: TimeTileFigures.monthProgress(now)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 1
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 128

        Column {
            width: 104
            spacing: 5

            Item {
                width: parent.width
                height: header.implicitHeight

                CardHeader {
                    id: header

                    objectName: "header"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "calendar"
                    title: root.figures.title
                    tint: SystemColors.mint
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "percent"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: UserLocale.percent(root.figures.percent)
                    color: "white"
                    font.pixelSize: 9
                    font.weight: Font.Bold
                }
            }

            Grid {
                objectName: "dots"
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 11
                columnSpacing: 3
                rowSpacing: 3

                Repeater {
                    model: root.figures.days

                    Rectangle {
                        required property int index

                        readonly property int day: index + 1

                        objectName: "dot"
                        width: 6
                        height: 6
                        radius: 3
                        color: day < root.figures.day ? SystemColors.mint
                             : day === root.figures.day ? "white" : Qt.rgba(1, 1, 1, 0.16)
                    }
                }
            }
        }
    }
}
