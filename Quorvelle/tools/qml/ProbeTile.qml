import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// A developer probe's value tile (git status, Docker, Homebrew, simulators): the probe's state as
// the kind writes it, asked again every `interval` seconds while the bar is shown.
Item {
    id: root

    // "gitStatus", "docker", "homebrew" or "simulators".
    required property string kind
    // "loading", "ready" or "message", with the message's texts and the ready value.
    required property string phase
    property string messageTitle: ""
    property string messageDetail: ""
    property var value
    // The git folder's name, or undefined.
    property var folderName
    // Asks the probe to check again (unforced); null in previews.
    property var refresh: null

    readonly property var figures: ToolTileFigures.probe(kind, phase, messageTitle, messageDetail, value, folderName)
    readonly property var look: ({
        gitStatus: { symbol: "arrow.triangle.branch", tint: Qt.rgba(0.94, 0.36, 0.2, 1), width: 150, interval: 5 },
        docker: { symbol: "shippingbox.fill", tint: SystemColors.blue, width: 140, interval: 10 },
        homebrew: { symbol: "mug.fill", tint: SystemColors.orange, width: 130, interval: 60 },
        simulators: { symbol: "iphone", tint: SystemColors.blue, width: 150, interval: 10 }
    })[kind]

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: root.look.interval
        action: root.refresh
    }

    StatTile {
        id: tile

        symbol: root.look.symbol
        title: root.figures.title
        tint: root.look.tint
        value: root.figures.value
        unit: root.figures.unit
        hasUnit: root.figures.hasUnit
        caption: root.figures.caption
        tileWidth: root.look.width
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered && root.figures.tooltip !== ""
        text: root.figures.tooltip
    }
}
