import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Focus

// The water tile: the time until the next glass is due ("Drink now" once it is), today's glasses of
// the goal, and water that is full right after a glass and drains until the next is due. The drop
// button adds a glass; the tile's menu adds or removes one.
BarTile {
    id: root

    required property WaterTracker water

    // The model's values take part in the expression: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    // Glasses added from this tile (button or menu), which play the splash.
    property int drinks: 0

    // Today's glasses: a count left from yesterday reads 0 until the first glass of today.
    readonly property int count: water.day !== "" && water.count > 0 ? water.countOn(timeline.date) : 0
    readonly property real remaining: water.dueDate > timeline.date ? water.secondsUntilDue(timeline.date) : 0
    // A due time before the last glass is a negative interval: full, as the model has it.
    readonly property real level: water.dueDate >= water.lastDrinkAt ? water.level(timeline.date) : 1

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    function ownsPress(x: real, y: real): bool {
        return drop.contains(drop.mapFromItem(root, x, y));
    }
    function openMenu(request: var): bool {
        menu.show(request);
        return true;
    }
    function addGlass() {
        root.drinks += 1;
        root.water.add(1);
    }

    LiveTimeline {
        id: timeline

        interval: 1
    }

    DockTile {
        id: frame

        fixedWidth: 140

        Item {
            width: 140
            height: 56

            WaveLayer {
                objectName: "waveLayer"
                anchors.fill: parent
                level: root.level
            }

            Row {
                x: 12
                height: parent.height
                spacing: 8

                Column {
                    width: 80
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    // "Drink now" at full size is wider than the column: it shrinks to fit.
                    Text {
                        textFormat: Text.PlainText
                        objectName: "time"
                        width: 80
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 12
                        text: root.remaining <= 0 ? "Drink now" : FocusText.minutesSeconds(root.remaining)
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }

                    Row {
                        RollingText {
                            objectName: "count"
                            text: String(root.count)
                            color: Qt.rgba(1, 1, 1, 0.8)
                            font.pixelSize: 9
                            font.weight: Font.Medium
                        }

                        Text {
                            textFormat: Text.PlainText
                            text: " of " + root.water.goal + " glasses"
                            color: Qt.rgba(1, 1, 1, 0.8)
                            font.pixelSize: 9
                            font.weight: Font.Medium
                        }
                    }
                }

                ButtonBase {
                    id: drop

                    objectName: "drop"
                    accessibleName: "Drink a glass"
                    onClicked: root.addGlass()
                    width: 30
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: SystemColors.cyan
                    }

                    Symbol {
                        id: dropSymbol

                        anchors.centerIn: parent
                        name: "drop.fill"
                        size: 12
                        color: "white"
                        font.bold: true
                    }

                    PanelToolTip {
                        shown: drop.hovered
                        text: "Drink a glass"
                    }

                    PopOnTap {
                        target: drop
                        trigger: root.count
                    }

                    // The drop bounces with every change of the count.
                    PopOnTap {
                        target: dropSymbol
                        trigger: root.count
                    }
                }
            }
        }
    }

    // Over the tile, around the drop button, without taking room or clicks.
    WaterSplash {
        objectName: "splash"
        x: 67
        y: -20
        width: 96
        height: 96
        trigger: root.drinks
    }

    // A real menu: the bar's window is too small to hold one drawn inside it.
    TileMenu {
        id: menu

        Platform.MenuItem {
            text: "Add a Glass"
            onTriggered: root.addGlass()
        }
        Platform.MenuItem {
            text: "Remove One Glass"
            onTriggered: root.water.add(-1)
        }
    }
}
