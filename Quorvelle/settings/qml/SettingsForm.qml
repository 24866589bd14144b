import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// A scrolling column of sections, the grouped form every pane is built of. A form taller than the
// window shows that it scrolls: its scroll bar stays in view, and its edges fade where more lies
// beyond them.
Flickable {
    id: root

    default property alias sections: column.data
    readonly property bool scrolls: contentHeight > height
    // The control the form was asked to show: kept in view while the sections settle into place,
    // until the user scrolls.
    property Item revealing: null

    // Scrolls `item` (a control of the form) into the middle of the view and gives it the keyboard.
    function reveal(item) {
        revealing = item;
        item.forceActiveFocus();
        follow();
    }
    function follow() {
        if (!revealing)
            return;
        const top = revealing.mapToItem(column, 0, 0).y + column.y;
        const most = Math.max(0, contentHeight - height);
        contentY = Math.max(0, Math.min(most, top - (height - revealing.height) / 2));
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    onContentHeightChanged: follow()
    onHeightChanged: follow()
    onMovementStarted: revealing = null
    ScrollBar.vertical: PanelScrollBar {
        objectName: "formScrollBar"
        z: 2
        policy: root.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        onPressedChanged: if (pressed) root.revealing = null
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
