import QtQuick
import Quorvelle.Dock

// What the bar asks of a tile: the root of every view a room declares for a kind (TileViews), which
// WidgetView loads and calls through these names alone. A tile that does something else overrides
// the function or binds the property.
//     WeatherWidget (whose root is a BarTile) { required host; required weather }
Item {
    id: root

    // The bar's tile that loaded this view, set as it is made; null where the view is shown alone.
    property WidgetView host: null
    // Whether the view draws anything for its kind: a dispatcher of several kinds answers for the
    // kind it was given.
    property bool isDrawn: true
    // What a screen reader calls the tile.
    property string accessibleName: host !== null ? DockWidgetCatalogue.title(host.widget) : ""

    // Opens the tile's own context menu (a TileMenu, shown with `request`); false for a tile
    // without one, so that the bar entry's menu opens instead.
    function openMenu(request: var): bool {
        return false;
    }

    // Whether a press at (x, y) belongs to one of the tile's own controls rather than to the tile,
    // whose click opens its settings.
    function ownsPress(x: real, y: real): bool {
        return false;
    }

    // Return or Space on the tile: what a click on its one control does (the clipboard's shelf,
    // the screenshot). A tile of several controls is a choice (the mood's faces, the tally's minus
    // and plus, the volume's mute and level): the keyboard moves onto its first control, and the
    // user picks; a key never picks for them. A tile without controls opens its own menu, where
    // it has one.
    function activate() {
        const found = controls();
        if (found.length === 1 && typeof found[0].activate === "function")
            found[0].activate();
        else if (found.length > 0)
            found[0].forceActiveFocus(Qt.TabFocusReason);
        else
            root.openMenu(null);
    }

    // The tile's controls the keyboard reaches, in their Tab order.
    function controls() {
        const found = [];
        const visit = item => {
            if (!item || !item.visible || !item.enabled)
                return;
            if (item !== root && item.activeFocusOnTab) {
                found.push(item);
                return;
            }
            for (let i = 0; i < item.children.length; ++i)
                visit(item.children[i]);
        };
        visit(root);
        return found;
    }
}
