import QtQuick
import Quorvelle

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

    // Opens the tile's own context menu; false for a tile without one, so that the bar entry's
    // menu opens instead.
    function openMenu(): bool {
        return false;
    }

    // Whether a press at (x, y) belongs to one of the tile's own controls rather than to the tile,
    // whose click opens its settings.
    function ownsPress(x: real, y: real): bool {
        return false;
    }

    // Return or Space on the tile: its first button (the clipboard's shelf, the screenshot).
    function activate() {
        for (let i = 0; i < root.children.length; ++i) {
            const button = firstButton(root.children[i]);
            if (button) {
                button.activate();
                return;
            }
        }
    }

    function firstButton(item) {
        if (!item || !item.visible || !item.enabled)
            return null;
        if (typeof item.activate === "function" && item.accessibleName !== undefined)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = firstButton(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }
}
