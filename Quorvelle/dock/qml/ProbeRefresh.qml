import QtQuick
import Quorvelle

// Calls `action` when the tile it sits in is first shown and then every `interval` seconds, only
// while widgets are live: with the bar hidden nothing is asked for. Without an action it does
// nothing.
//     ProbeRefresh { interval: 2; action: root.refresh }
LiveTimeline {
    id: probe

    // A function, or null.
    property var action: null

    onDateChanged: {
        // The timeline ticks once more when it pauses; that tick asks for nothing.
        if (probe.isActive && typeof probe.action === "function")
            Qt.callLater(probe.action);
    }
}
