import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The battery's maximum capacity and charge cycles, with the service verdict in the title.
Item {
    id: root

    // A BatteryHealthReading; undefined before the first reading.
    property var reading
    property var refresh: null

    readonly property var figures: DeviceFigures.batteryHealth(reading)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 300
        action: root.refresh
    }

    StatTile {
        id: tile

        symbol: root.figures.symbol
        title: root.figures.title
        tint: SystemColors.named(root.figures.tint)
        value: root.figures.value
        unit: root.figures.unit
        caption: root.figures.caption
        tileWidth: 156
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: hover.hovered
        text: root.figures.help
    }
}
