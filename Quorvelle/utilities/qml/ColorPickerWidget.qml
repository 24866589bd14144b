import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The colour-picker tile: an eyedropper in the last picked colour (pink before any); a click lets
// the user pick a colour on screen, which is copied as its hex text. `pick` is null in the gallery.
BarTile {
    id: root

    // The colour, or undefined for none.
    required property var lastColor
    property var pick: null

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    PressStyle {
        id: press

        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 64

            Column {
                spacing: 4

                Symbol {
                    objectName: "symbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "eyedropper.halffull"
                    size: 18
                    font.weight: Font.DemiBold
                    color: root.lastColor === undefined ? SystemColors.pink : root.lastColor
                }

                Text {
                    objectName: "title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Pick"
                    color: SystemColors.secondaryText
                    font.pixelSize: 8
                    font.weight: Font.Bold
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: "Pick a colour"
        onClicked: {
            if (typeof root.pick === "function")
                root.pick();
        }
    }

    PanelToolTip {
        shown: area.hovered
        text: "Pick a colour on screen. Its hex value is copied."
    }
}
