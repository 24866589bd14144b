import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// Whether Bluetooth is on and what is connected; a click opens the Bluetooth settings.
Item {
    id: root

    // "notAsked", "allowed" or "denied".
    property string access: "notAsked"
    // A BluetoothReading; undefined before the first reading.
    property var reading
    // Functions, or null (the gallery's sample).
    property var refresh: null
    property var click: null

    readonly property var figures: DeviceFigures.bluetooth(access, reading)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 10
        action: root.refresh
    }

    PressStyle {
        width: tile.implicitWidth
        height: tile.implicitHeight
        pressScale: 0.95
        cornerRadius: 15
        pressed: area.pressed

        StatTile {
            id: tile

            symbol: root.figures.symbol
            title: root.figures.title
            tint: SystemColors.named(root.figures.tint)
            value: root.figures.value
            unit: root.figures.unit
            caption: root.figures.caption
            tileWidth: 150
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: "Open the Bluetooth settings"
        hoverEnabled: true
        onClicked: {
            if (typeof root.click === "function")
                root.click();
        }
    }

    // Device names come from the devices themselves: shown as text, never as markup.
    PanelToolTip {
        objectName: "toolTip"
        shown: area.hovered && text !== ""
        text: root.figures.help
    }
}
