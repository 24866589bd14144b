import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// What an ordinary window of ours shows, laid out at the window's size or at `leastSize` where the
// window is smaller (a small screen, a large scale): the part that does not fit then scrolls, by
// the wheel or the scroll bars; a drag stays the view's own (a drawing, a selection). A window as
// large as its view scrolls nothing.
Flickable {
    id: root

    objectName: "windowScroller"

    // The smallest size the view is laid out at.
    property size leastSize: Qt.size(0, 0)

    anchors.fill: parent
    contentWidth: Math.max(width, leastSize.width)
    contentHeight: Math.max(height, leastSize.height)
    readonly property bool scrolls: contentWidth > width || contentHeight > height

    interactive: false
    boundsBehavior: Flickable.StopAtBounds
    clip: scrolls

    // A wheel turn the view leaves to it (a list inside scrolls itself first).
    WheelHandler {
        enabled: root.scrolls
        onWheel: event => {
            const dx = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 120 * 48;
            const dy = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * 48;
            root.contentX = Math.max(0, Math.min(root.contentWidth - root.width, root.contentX - dx));
            root.contentY = Math.max(0, Math.min(root.contentHeight - root.height, root.contentY - dy));
        }
    }

    ScrollBar.vertical: PanelScrollBar {
        policy: root.contentHeight > root.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
    ScrollBar.horizontal: PanelScrollBar {
        policy: root.contentWidth > root.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
}
