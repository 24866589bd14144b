import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The bar's one-button tile: a tinted symbol over a short caption; a click runs `action`.
//     ActionWidget { symbol: "camera.viewfinder"; title: "Shot"; tint: SystemColors.indigo; action: () => shoot() }
BarTile {
    id: root

    required property string symbol
    required property string title
    property color tint: "white"
    // Run on a click; null does nothing.
    property var action: null
    // The tooltip; none when empty.
    property string help: ""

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
                    name: root.symbol
                    size: 18
                    font.weight: Font.DemiBold
                    color: root.tint
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.title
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
        accessibleName: root.title
        Accessible.description: root.help
        hoverEnabled: root.help !== ""
        onClicked: {
            if (root.action)
                root.action();
        }
    }

    PanelToolTip {
        objectName: "toolTip"
        area: area.mouseArea
        text: root.help
    }
}
