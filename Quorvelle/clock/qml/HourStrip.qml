pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// 24 hour slots in a row: teal where the hour is shared, faint otherwise, the current hour
// outlined in white.
Row {
    id: root

    // Hour indices to mark.
    property var slots: []
    // The hour index to outline.
    property int now: -1
    property real stripWidth: 146

    width: stripWidth
    height: 7
    spacing: 1

    Repeater {
        model: 24

        Rectangle {
            required property int index

            objectName: "slot"
            width: (root.stripWidth - 23) / 24
            height: 7
            radius: 1.5
            color: root.slots.indexOf(index) >= 0 ? SystemColors.teal : Qt.rgba(1, 1, 1, 0.12)
            border.width: index === root.now ? 1 : 0
            border.color: "white"
        }
    }
}
