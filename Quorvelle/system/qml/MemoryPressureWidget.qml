import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// Memory in use over its last 40 readings, tinted by the pressure level, with the level and the
// swap in use under the chart.
Item {
    id: root

    required property Sampler pressure
    property var refresh: null

    readonly property color tint: SystemColors.named(LiveFigures.pressureTint(pressure.value))

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 2
        action: root.refresh
    }

    SeriesTile {
        id: tile

        symbol: "gauge.with.dots.needle.50percent"
        title: "Pressure"
        tint: root.tint
        value: LiveFigures.pressurePercent(root.pressure.value)
        series: [LiveFigures.pressureFractions(root.pressure.history)]
        colors: [root.tint]
        maximum: 1
        caption: Component {
            TileCaption { text: LiveFigures.pressureCaption(root.pressure.value) }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "tileToolTip"
        shown: hover.hovered
        text: "Memory pressure, as System Monitor shows it. Swap is memory that Linux moved to the disk."
    }
}
