import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// One unit of the chosen currency in the other, from the latest rates, and where they come from.
// Every minute while the bar is shown it asks the model for fresh rates; the model decides whether
// that is due.
Item {
    id: root

    required property CurrencyModel currency
    // False in previews: the gallery asks nothing of the network.
    property bool refreshes: true
    // A preview asks for nothing, so without rates it says nothing is loading neither.
    readonly property bool waits: refreshes || currency.isOffline || currency.rates !== undefined

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    LiveTimeline {
        interval: 60
        onDateChanged: {
            if (root.refreshes && isActive)
                Qt.callLater(root.currency.refresh);
        }
        onIsActiveChanged: {
            if (root.refreshes && isActive)
                root.currency.tryAgain();
        }
    }

    StatTile {
        id: tile

        symbol: "dollarsign.arrow.circlepath"
        title: root.currency.from + " \u2192 " + root.currency.to
        tint: SystemColors.green
        value: ToolTileFigures.currencyValue(root.currency.rates, root.currency.from, root.currency.to)
        unit: root.currency.to
        hasUnit: true
        caption: root.waits ? root.currency.statusLine : ""
        // Where the line is too long, what went wrong is kept and the rest goes.
        shorterCaptions: root.currency.isOffline ? [root.currency.problem] : []
        tileWidth: 128
    }
}
