pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The mood tile: a one-click check-in a day. Until today's check-in it asks with five faces; then
// it shows the last seven days, today last. Its menu takes today's check-in back.
Item {
    id: root

    required property MoodLog mood
    // The moment a click records: the current date. The tick lags up to a minute and stands still
    // while the bar is hidden; a check-in under its date just after midnight would land on
    // yesterday, and the log would then drop today's entry as lying after the day it was set for.
    property var now: () => new Date()

    // The model's values take part in the expressions: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property int todayLevel: ExtraTileFigures.moodLevel(mood.days, timeline.date)
    readonly property bool isAsking: todayLevel < 0

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // Only once today's mood is in: the bar's own menu otherwise.
    function openMenu(request: var): bool {
        if (root.isAsking)
            return false;
        menu.show(request);
        return true;
    }
    function record(level: int) {
        root.mood.record(level, root.now());
    }
    function changeToday() {
        root.mood.clear(root.now());
    }

    LiveTimeline {
        id: timeline

        interval: 60
    }

    DockTile {
        id: frame

        fixedWidth: 180

        Column {
            width: 152
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "face.smiling.inverse"
                title: root.isAsking ? "How do you feel today?" : "Mood · last 7 days"
                tint: SystemColors.yellow
            }

            Row {
                objectName: "faces"
                visible: root.isAsking
                spacing: 4

                Repeater {
                    model: ExtraTileFigures.moodLevels()

                    ButtonBase {
                        id: face

                        required property var modelData

                        objectName: "face" + modelData.level
                        accessibleName: modelData.name
                        width: 28
                        height: 28
                        onClicked: root.record(face.modelData.level)

                        PressStyle {
                            anchors.fill: parent
                            pressed: face.pressed
                            pressScale: 0.9
                            cornerRadius: 14

                            Rectangle {
                                width: 28
                                height: 28
                                radius: 14
                                color: Qt.rgba(1, 1, 1, 0.08)

                                Text {
                                    anchors.centerIn: parent
                                    text: face.modelData.face
                                    textFormat: Text.PlainText
                                    font.family: "Noto Color Emoji"
                                    font.pixelSize: 18
                                }
                            }
                        }

                        PanelToolTip {
                            objectName: "help"
                            shown: face.hovered
                            text: face.modelData.name
                        }
                    }
                }
            }

            Row {
                objectName: "strip"
                visible: !root.isAsking
                spacing: 2

                Repeater {
                    model: root.isAsking ? [] : ExtraTileFigures.moodStrip(root.mood.days, timeline.date)

                    Item {
                        id: cell

                        required property var modelData
                        required property int index

                        objectName: "day" + index
                        width: 20
                        height: column.implicitHeight

                        Column {
                            id: column

                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 1

                            Item {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 20
                                height: 18

                                Text {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    visible: cell.modelData.face !== ""
                                    text: cell.modelData.face
                                    font.family: "Noto Color Emoji"
                                    font.pixelSize: 14
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    visible: cell.modelData.face === ""
                                    width: 5
                                    height: 5
                                    radius: 2.5
                                    color: Qt.rgba(1, 1, 1, 0.14)
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "letter"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.letter
                                color: cell.modelData.isToday ? "white" : Qt.rgba(1, 1, 1, 0.45)
                                font.pixelSize: 7
                                font.bold: true
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            PanelToolTip {
                                objectName: "help"
                                shown: parent.containsMouse
                                text: cell.modelData.help
                            }
                        }
                    }
                }
            }
        }
    }

    TileMenu {
        id: menu

        Platform.MenuItem {
            objectName: "changeTodayItem"
            text: "Change Today's Mood"
            onTriggered: root.changeToday()
        }
    }
}
