import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The tally tile: minus, the count and plus, for counting anything by hand. The count is the one
// under "tallyCount", shared by every tally tile; minus stops at 0. The menu resets it.
Item {
    id: root

    required property TallyCounter tally

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    function openMenu(request: var): bool {
        menu.show(request);
        return true;
    }

    component StepButton: ButtonBase {
        id: step

        property string symbol
        property string help

        accessibleName: step.help
        width: 30
        height: 30

        PressStyle {
            anchors.fill: parent
            pressed: step.pressed
            pressScale: 0.9
            cornerRadius: 15

            Rectangle {
                width: 30
                height: 30
                radius: 15
                color: step.symbol === "plus" ? SystemColors.purple : Qt.rgba(1, 1, 1, 0.14)

                Symbol {
                    anchors.centerIn: parent
                    name: step.symbol
                    size: 12
                    color: "white"
                    font.bold: true
                }
            }
        }

        PanelToolTip {
            objectName: "help"
            shown: step.hovered
            text: step.help
        }
    }

    DockTile {
        id: frame

        fixedWidth: 140

        Row {
            spacing: 8

            StepButton {
                objectName: "minus"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "minus"
                help: "Minus one"
                // Still clickable at 0, where it leaves 0.
                opacity: root.tally.count === 0 ? 0.4 : 1
                onClicked: root.tally.minusOne()
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                spacing: 0

                RollingText {
                    objectName: "count"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.tally.text
                    color: "white"
                    font.pixelSize: Math.max(12, Math.min(20, 20 * 44 / Math.max(1, measure.advanceWidth)))
                    font.weight: Font.DemiBold
                }
                // The count's width at full size, to shrink it (down to 60 %) when it does not fit.
                TextMetrics {
                    id: measure

                    text: root.tally.text
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Tally"
                    color: SystemColors.secondaryText
                    font.pixelSize: 8
                    font.bold: true
                }
            }

            StepButton {
                objectName: "plus"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "plus"
                help: "Plus one"
                onClicked: root.tally.plusOne()
            }
        }
    }

    TileMenu {
        id: menu

        Platform.MenuItem {
            objectName: "resetItem"
            text: "Reset to 0"
            onTriggered: root.tally.reset()
        }
    }
}
