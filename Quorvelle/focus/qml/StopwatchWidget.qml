import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Focus

// The stopwatch's tile: the elapsed time, ten times a second while it runs and once a minute while
// it is stopped (the stopped reading does not change), a start and stop button, and "Reset" in the
// tile's own menu.
BarTile {
    id: root

    required property Stopwatch stopwatch

    // The model's values take part in the expression: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property real elapsed: stopwatch.isRunning ? stopwatch.elapsed(timeline.date) : stopwatch.accumulated

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // The tile's context menu, in place of the bar entry's.
    function openMenu(request: var): bool {
        menu.show(request);
        return true;
    }

    LiveTimeline {
        id: timeline

        interval: root.stopwatch.isRunning ? 0.1 : 60
    }

    DockTile {
        id: frame

        fixedWidth: 116

        Row {
            spacing: 8

            Column {
                width: 70
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                CardHeader {
                    symbol: "stopwatch"
                    title: "Stopwatch"
                    tint: SystemColors.orange
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "elapsed"
                    text: FocusText.elapsedText(root.elapsed)
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
            }

            ButtonBase {
                id: button

                objectName: "toggle"
                accessibleName: root.stopwatch.isRunning ? "Stop the stopwatch" : "Start the stopwatch"
                hoverEnabled: false
                width: 26
                height: 26
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.stopwatch.toggle()

                PressStyle {
                    anchors.fill: parent
                    pressScale: 0.9
                    cornerRadius: 13
                    pressed: button.pressed

                    Rectangle {
                        width: 26
                        height: 26
                        radius: 13
                        color: SystemColors.orange
                        opacity: root.stopwatch.isRunning ? 0.7 : 1
                    }

                    Symbol {
                        x: (26 - width) / 2
                        y: (26 - height) / 2
                        name: root.stopwatch.isRunning ? "pause.fill" : "play.fill"
                        size: 10
                        color: "white"
                        font.bold: true
                    }
                }
            }
        }
    }

    // A real menu: the bar's window is too small to hold one drawn inside it.
    TileMenu {
        id: menu

        Platform.MenuItem {
            text: "Reset"
            onTriggered: root.stopwatch.reset()
        }
    }
}
