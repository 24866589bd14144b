import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The time a connection to the probe's address takes, over the last 20 checks (a failed one drawn
// as 0), tinted by how fast the newest was, with the grade, average and jitter under the chart.
Item {
    id: root

    required property Sampler latency
    property var refresh: null

    readonly property var figures: LiveFigures.latency(latency.value, latency.history)
    readonly property color tint: SystemColors.named(figures.tint)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 30
        action: root.refresh
    }

    SeriesTile {
        id: tile

        symbol: "bolt.horizontal.fill"
        title: "Latency"
        tint: root.tint
        value: root.figures.value
        series: [LiveFigures.latencySeries(root.latency.history)]
        colors: [root.tint]
        caption: Component {
            TileCaption { text: root.figures.caption }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: root.figures.help
    }
}
