import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// Whether the computer runs from the mains or its battery, the charge and the time estimate.
Item {
    id: root

    // A PowerReading; undefined before the first reading.
    property var reading
    property var refresh: null

    readonly property var figures: DeviceFigures.power(reading)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 20
        action: root.refresh
    }

    StatTile {
        id: tile

        symbol: root.figures.symbol
        title: root.figures.title
        tint: root.figures.tint === "white" ? "white" : SystemColors.named(root.figures.tint)
        value: root.figures.value
        unit: root.figures.unit
        caption: root.figures.caption
        tileWidth: 140
    }
}
