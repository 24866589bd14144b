import QtQuick
import Quorvelle

// The scrolling list of an extra settings panel: rows 5 apart, no scroll bar, and rows that come,
// go and make room moving with the panels' spring. Its model is a KeyedRows, so only the rows
// that changed move.
ListView {
    id: list

    clip: true
    spacing: 5
    boundsBehavior: Flickable.StopAtBounds

    add: Transition {
        SpringAnimation { property: "opacity"; from: 0; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        SpringAnimation { property: "scale"; from: 0.9; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
    }
    remove: Transition {
        SpringAnimation { property: "opacity"; to: 0; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
    }
    // A row still sliding in when the next change comes is moved on by this one: it finishes its
    // fade and growth too, or it would stay half drawn.
    displaced: Transition {
        SpringAnimation { property: "y"; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        SpringAnimation { property: "opacity"; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        SpringAnimation { property: "scale"; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
    }
}
