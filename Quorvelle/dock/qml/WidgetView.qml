import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The tile of one widget kind: picks the kind's view and hands it its models and actions from the
// widget context. For the kinds that open settings on tap, a click anywhere on a bar tile opens the
// widget's settings; a gallery preview (no item identifier) does nothing on such a click.
//
// Tiles are live only while WidgetEnvironment.widgetsActive holds: their LiveTimelines pause, and
// nothing in them animates (the gate below), so a hidden bar changes without animating. A tile
// never checks this itself.
Item {
    id: root

    // The kind's raw value.
    required property string widget
    required property TileContext context
    // Along the bottom edge (and in the gallery); false beside a side edge.
    property bool isHorizontal: true
    property bool isPreview: false
    // The bar entry this tile stands for; empty in the gallery.
    property string itemID: ""

    readonly property bool isActive: WidgetEnvironment.widgetsActive
    readonly property bool opensSettingsOnTap: DockWidgetCatalogue.opensSettingsOnTap(widget)
    // A bar tile whose click opens its settings is a button, to a screen reader and the keyboard.
    readonly property bool isButton: opensSettingsOnTap && isDrawn && itemID !== ""
    // Whether the kind has a tile at all; a dispatcher of several kinds says so itself. The view is
    // a BarTile, which declares everything the bar asks of it.
    readonly property bool isDrawn: loader.item !== null && loader.item.isDrawn

    // The tile's own size; the loader is not anchored, since resizing the tile from outside makes
    // the loader's implicit size depend on itself.
    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    // Each feature room declares its kinds' tiles (TileViews); a kind no room declares draws
    // nothing and takes no room, as an entry that names no kind. The tiles are loaded by file so
    // that the bar loads the types of the kinds it shows, not those of every kind there is. Only
    // catalogue kinds are looked up.
    readonly property string tileView: DockWidgetCatalogue.contains(widget) ? TileViews.viewOf(widget) : ""
    // The context's models the tile takes, set on it as it is made; a context without one the tile
    // needs (a test's) has no tile for it.
    readonly property var tileModels: TileViews.modelsOf(widget, context)
    readonly property string tileName: tileView !== "" && tileModels !== undefined ? tileView : ""

    Loader {
        id: loader
    }

    // The name settles while the view is made (its context comes with it) and may change later;
    // each tile is made once for its name.
    onTileNameChanged: loadTile()
    Component.onCompleted: loadTile()

    function loadTile() {
        // The file of the view its room declared, as the room's module holds it.
        const source = tileName;
        if (String(loader.source) === String(source))
            return;
        if (source === "")
            loader.source = "";
        else
            loader.setSource(source, Object.assign({ host: root }, tileModels));
    }

    // Opens the tile's own context menu, for a tile that has one; false when it has none and the
    // bar's entry menu should open instead.
    function openMenu(request: var): bool {
        if (!isDrawn)
            return false;
        // A dispatcher of several kinds answers false for a kind without a menu of its own.
        return loader.item.openMenu(request) !== false;
    }

    // What a click on the tile does; a screen reader's press does the same.
    function openSettings() {
        if (root.isButton)
            root.context.openSettings(root.widget, root.itemID);
    }

    // Return or Space on the tile with the keyboard: what a click on it does, its settings for a
    // tile that opens them, else its own first button (the clipboard's shelf, the screenshot).
    function activate() {
        if (root.isButton) {
            root.openSettings();
            return;
        }
        if (root.isDrawn)
            loader.item.activate();
    }

    // The bar's tiles are in its Tab order, each followed by its own controls; the arrows move
    // from tile to tile (DockView).
    activeFocusOnTab: isDrawn && itemID !== ""

    Accessible.role: Accessible.Button
    Accessible.name: root.isDrawn ? loader.item.accessibleName : DockWidgetCatalogue.title(root.widget)
    // A tile that opens nothing itself is still heard while the keyboard is on it.
    Accessible.ignored: !root.isButton && !root.activeFocus
    Accessible.onPressAction: root.openSettings()

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            root.activate();
    }

    // Only the keyboard gives a tile the focus (the bar brought out by its hot key).
    FocusRing {
        cornerRadius: 15
    }

    AnimationGate {
        target: loader.item
        active: root.isActive
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.opensSettingsOnTap && root.isDrawn
        // A tile's own control (function ownsPress(x, y)) takes its press before the tile opens
        // its settings.
        onPressed: mouse => {
            if (loader.item.ownsPress(mouse.x, mouse.y))
                mouse.accepted = false;
        }
        onClicked: root.openSettings()
    }
}
