import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The graphics processor's load over its last 40 readings; the gray "Unavailable" tile when the
// machine reports no load.
Item {
    id: root

    required property Sampler gpu
    // Asks the sampler for a fresh reading; null in previews.
    property var refresh: null

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 2
        action: root.refresh
    }

    Loader {
        id: tile

        sourceComponent: root.gpu.isUnavailable ? unavailable : chart
    }

    Component {
        id: chart

        SeriesTile {
            symbol: "cube.fill"
            title: "GPU"
            tint: SystemColors.orange
            value: LiveFigures.percentOrDash(root.gpu.value)
            series: [LiveFigures.numbers(root.gpu.history)]
            colors: [SystemColors.orange]
            maximum: 1
        }
    }

    Component {
        id: unavailable

        StatTile {
            symbol: "cube.fill"
            title: "GPU"
            tint: SystemColors.gray
            value: "Unavailable"
            caption: "No GPU statistics"
            tileWidth: 150
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "tileToolTip"
        shown: hover.hovered
        text: "Graphics processor load over the last 80 seconds"
    }
}
