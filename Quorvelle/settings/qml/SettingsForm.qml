import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// A scrolling column of sections, the grouped form every pane is built of. A form taller than the
// window shows that it scrolls: its scroll bar stays in view, and its edges fade where more lies
// beyond them.
Flickable {
    id: root

    default property alias sections: column.data
    readonly property bool scrolls: contentHeight > height

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: PanelScrollBar {
        objectName: "formScrollBar"
        z: 2
        policy: root.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    Column {
        id: column

        x: 24
        y: 20
        width: root.width - 48
        spacing: 18
    }

    // Over the content, not in it: it stays at the edges while the content moves.
    ScrollEdgeFade {
        parent: root
        anchors.fill: parent
        z: 1
        flickable: root
    }
}
