import QtQuick
import Quorvelle.Dock.Kit

// The scrolling list of a panel's rows (to-dos, bookmarks, habits, snippets): rows 5 apart, no
// scroll bar, and rows that come, go and make room moving on the curve of the snappy spring. Its
// model tells single changes (a KeyedRows, a store model), so only the rows that changed move.
//
// A view transition cannot take a SpringAnimation: a row whose entrance or move is cut short by the
// next change (two rows added within half a second) then never reaches its new place and stays
// over its neighbour. So each is a timed ease-out close to the spring, which at its damping
// overshoots by under 1 % and settles in about 0.4 s.
ListView {
    id: list

    clip: true
    spacing: 5
    boundsBehavior: Flickable.StopAtBounds

    // The rows in the order they are drawn, top first: a row added at the top is made after the
    // others, and a list drawn newest first would otherwise be read (and tabbed through) oldest
    // first. Once the rows are made, after each change.
    onContentHeightChanged: Qt.callLater(list.orderRows)
    onCountChanged: Qt.callLater(list.orderRows)

    function orderRows() {
        const rows = [];
        for (let i = 0; i < list.count; ++i)
            rows.push(list.itemAtIndex(i));
        ReadingOrder.follow(rows);
    }

    add: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 320; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 320; easing.type: Easing.OutCubic }
    }
    // A deleted row stays while it fades, where the rows below slide in; it takes no more clicks
    // and goes under them, so a click copies or opens the row under the pointer, never the deleted
    // one (nor, once its data is gone, nothing).
    remove: Transition {
        PropertyAction { property: "enabled"; value: false }
        PropertyAction { property: "z"; value: -1 }
        NumberAnimation { property: "opacity"; to: 0; duration: 320; easing.type: Easing.OutCubic }
    }
    // A row still coming in when the next change moves it finishes its fade and growth here too,
    // or it would stay half drawn.
    displaced: Transition {
        NumberAnimation { property: "y"; duration: 400; easing.type: Easing.OutCubic }
        NumberAnimation { properties: "opacity,scale"; to: 1; duration: 320; easing.type: Easing.OutCubic }
    }
}
