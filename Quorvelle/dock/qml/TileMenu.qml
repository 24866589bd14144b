import QtQuick
import Qt.labs.platform as Platform

// A tile's own context menu: "Remove from Bar" for the bar's entry it stands for, then the tile's
// own entries. The bar hands each opening its request (BarTile.openMenu): the entry's removal, and
// the tile to open beside when the keys asked for it (Shift+F10, the Menu key), where a keyboard
// user looks, rather than at a pointer resting elsewhere.
//     TileMenu { id: menu; Platform.MenuItem { text: "Reset" } }   ...   menu.show(request)
Platform.Menu {
    id: root

    // { beside: Item or null, remove: function or null }, or null for a menu opened outside the bar.
    property var request: null
    readonly property bool removes: request !== null && typeof request.remove === "function"

    function show(request: var) {
        root.request = request ?? null;
        if (root.request !== null && root.request.beside)
            root.open(root.request.beside);
        else
            root.open();
    }

    Platform.MenuItem {
        objectName: "removeFromBarItem"
        text: "Remove from Bar"
        visible: root.removes
        onTriggered: {
            if (root.removes)
                root.request.remove();
        }
    }
    Platform.MenuSeparator {
        visible: root.removes
    }
}
