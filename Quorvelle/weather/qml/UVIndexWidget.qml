import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// The UV index now, its category, and today's highest.
Item {
    id: root

    // Undefined when missing.
    property var now
    property var maximum

    readonly property var figures: WeatherTileFigures.uvIndex(now, maximum)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    StatTile {
        id: tile

        symbol: "sun.max.fill"
        title: "UV Index"
        tint: SystemColors.named(root.figures.tint)
        value: root.figures.value
        unit: root.figures.unit
        caption: root.figures.caption
        tileWidth: 136
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: "UV index from Open-Meteo. From 3, use sun protection."
    }
}
