pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The bar: the active profile's widget tiles in a row along the bottom edge or a column beside a
// side edge, on a rounded translucent background, scaled down (not below 60 %) when it would be
// longer than the screen allows, in lines where 60 % would still be too long. It rises, grows and fades in while its panel is shown, and sinks
// towards the screen edge as it hides; its tiles are live only while it is shown.
//
// The panel is as large as the bar as drawn plus margins, larger on the side facing the screen's
// interior, so the panel's controller finds the visible bar from the panel's frame alone.
Item {
    id: root

    required property TileContext context
    required property DockEntries entries
    required property Presentation presentation
    // "bottom", "left" or "right".
    required property string edge
    // The panel's margins around the visible bar: { top, left, bottom, right } in points.
    required property var margins

    // "Customize Bar…" was chosen in a context menu.
    signal customizeRequested()
    // Escape was pressed while the bar had the keyboard.
    signal dismissRequested()

    readonly property bool isHorizontal: edge === "bottom"
    // The entries laid end to end along the bar, without padding, as they are measured.
    property real lineLength: 0
    // As many lines as make the entries fit the screen at 60 % or more; one for most bars.
    readonly property int lines: context.barLimits.lines(lineLength, context.barLimits.maxLength)
    // The longest line along the bar, without padding.
    readonly property real naturalLength: isHorizontal ? stack.width : stack.height
    readonly property real fitScale: context.barLimits.fitScale(naturalLength, context.barLimits.maxLength, lines)
    readonly property real barWidth: stack.width + 16
    readonly property real barHeight: stack.height + 16
    readonly property real scaledWidth: barWidth * fitScale
    readonly property real scaledHeight: barHeight * fitScale
    // The part of the panel that takes the pointer: the bar as drawn, unaffected by the entrance.
    readonly property Item inputItem: hitArea
    // Where no compositor runs, the panel shows only the bar, with its rounded corners, and the
    // hint above it while a drag would remove an entry.
    readonly property real shapeRadius: background.cornerRadius * fitScale
    readonly property var shapeParts: [removeHint]
    // The fixed point of every scaling: the middle of the side along the screen edge.
    readonly property int anchorOrigin: edge === "left" ? Item.Left : edge === "right" ? Item.Right : Item.Bottom

    // 0 hidden, 1 shown, carried by the spring of the change that shows or hides the panel.
    property real entrance: presentation.isShown ? 1 : 0
    // The entry a context menu was opened for.
    property string menuItemID: ""
    // The context menus (DockMenus.qml), made at the first right-click with the platform module
    // they need: that module and the controls' templates it loads were a twentieth of the
    // start-up's work.
    property Item menus: null

    // Along the bar the window's margins end at the screen's side: the bar is drawn within it.
    implicitWidth: isHorizontal ? context.barLimits.panelLength(scaledWidth + margins.left + margins.right, context.barLimits.maxLength)
        : scaledWidth + margins.left + margins.right
    implicitHeight: isHorizontal ? scaledHeight + margins.top + margins.bottom
        : context.barLimits.panelLength(scaledHeight + margins.top + margins.bottom, context.barLimits.maxLength)

    WidgetEnvironment.widgetsActive: presentation.isShown

    // Lays the entries out now, also while the panel is off screen and nothing is drawn, so the
    // panel can be fitted to them.
    function layoutNow() {
        stack.forceLayout();
    }

    // Opens the bar's menu ("barMenu") or the entry's ("entryMenu") at the pointer, unless the
    // application shows its own menu there (without a tray, the bar is where its commands are).
    function openMenu(name) {
        openMenuBeside(name, null);
    }

    // The same menu beside `target` (the item the keyboard is on), or at the pointer without one.
    function openMenuBeside(name, target) {
        let tile = Qt.rect(0, 0, 0, 0);
        if (target) {
            const from = target.mapToGlobal(0, 0);
            const to = target.mapToGlobal(target.width, target.height);
            tile = Qt.rect(from.x, from.y, to.x - from.x, to.y - from.y);
        }
        if (root.context.showBarMenu(name === "entryMenu" ? root.menuItemID : "", tile))
            return;
        if (menus === null)
            menus = Qt.createComponent("DockMenus.qml").createObject(root, { bar: root });
        if (target)
            menus[name].open(target);
        else
            menus[name].open();
    }

    // The bar takes the keyboard (its hot key brought it out): the first tile has the focus.
    function focusFirstTile() {
        const tiles = keyboardTiles();
        if (tiles.length > 0)
            tiles[0].forceActiveFocus(Qt.TabFocusReason);
        else
            root.forceActiveFocus(Qt.TabFocusReason);
    }

    // The tiles the arrows reach, in their order along the bar (line after line): every one drawn.
    function keyboardTiles() {
        const tiles = [];
        for (let i = 0; i < repeater.count; ++i) {
            const entry = repeater.itemAt(i);
            if (entry && entry.width > 0 && entry.height > 0)
                tiles.push(entry.keyTarget);
        }
        return tiles;
    }

    // The place along the bar of the tile the keyboard is on or in (one of its controls); -1.
    function keyboardTileIndex(tiles) {
        for (let it = root.Window.activeFocusItem; it; it = it.parent) {
            const at = tiles.indexOf(it);
            if (at >= 0)
                return at;
        }
        return -1;
    }

    // Moves the keyboard to the tile `step` places along the bar; the ends stay put.
    function moveKeyboard(step) {
        const tiles = keyboardTiles();
        if (tiles.length === 0)
            return;
        const at = keyboardTileIndex(tiles);
        const next = at < 0 ? 0 : Math.max(0, Math.min(tiles.length - 1, at + step));
        tiles[next].forceActiveFocus(Qt.TabFocusReason);
    }

    // The entry whose tile the keyboard is on or in; kept while a menu of the tile has the keyboard
    // and the bar's window is not the active one.
    property Item keyboardEntry: null
    Window.onActiveFocusItemChanged: {
        if (root.Window.activeFocusItem === null)
            return;
        const tiles = root.keyboardTiles();
        const at = root.keyboardTileIndex(tiles);
        root.keyboardEntry = at < 0 ? null : tiles[at].parent;
    }

    // An entry that goes while the keyboard is on or in its tile (removed from its own menu, by
    // Shift+F10) hands the keyboard to the tile that takes its place, or the last one: otherwise
    // nothing of the bar would hold it, and the next key would go nowhere.
    function keepKeyboardPast(index, entry) {
        if (!entry || entry !== root.keyboardEntry)
            return;
        // The repeater has let the entry go already: the drawn tiles before its place, and the
        // one after it that comes to that place.
        let place = 0;
        for (let i = 0; i < index && i < repeater.count; ++i) {
            const before = repeater.itemAt(i);
            if (before && before.width > 0 && before.height > 0)
                ++place;
        }
        const tiles = root.keyboardTiles();
        if (tiles.length > 0)
            tiles[Math.min(place, tiles.length - 1)].forceActiveFocus(Qt.TabFocusReason);
        else
            root.forceActiveFocus(Qt.TabFocusReason);
    }

    // The menu a right click on the tile with the keyboard opens: without a tray, the only way a
    // keyboard user has to the bar's commands. The bar's own when no tile has it.
    function openKeyboardMenu() {
        const tiles = keyboardTiles();
        const at = keyboardTileIndex(tiles);
        if (at < 0) {
            root.openMenuBeside("barMenu", background);
            return;
        }
        const entry = tiles[at].parent;
        root.menuItemID = entry.itemID;
        // A tile with a menu of its own shows that one instead, as for the right click.
        if (!entry.keyTarget.openMenu(root.menuRequest(entry.itemID, entry)))
            root.openMenuBeside("entryMenu", entry);
    }

    // What a tile's own menu is opened with (TileMenu): the entry's removal, and where to open.
    function menuRequest(itemID, beside) {
        return {
            beside: beside,
            remove: () => root.entries.remove(itemID)
        };
    }

    // What a tile leaves of the keys: the arrows along the bar (either pair, whatever its edge),
    // the Menu key and Shift+F10, and Escape.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            event.accepted = true;
            root.dismissRequested();
        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)) {
            event.accepted = true;
            root.openKeyboardMenu();
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Up) {
            event.accepted = true;
            root.moveKeyboard(-1);
        } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down) {
            event.accepted = true;
            root.moveKeyboard(1);
        }
    }

    // Where each drawn entry sits in the row of entries; the context keeps them as drawn, the drag
    // logic as laid out.
    function recordFrames() {
        const frames = {};
        let length = 0;
        let drawn = 0;
        for (let i = 0; i < repeater.count; ++i) {
            const entry = repeater.itemAt(i);
            if (entry && entry.width > 0 && entry.height > 0) {
                frames[entry.itemID] = Qt.rect(entry.x, entry.y, entry.width, entry.height);
                length += root.isHorizontal ? entry.width : entry.height;
                ++drawn;
            }
        }
        // Whatever the lines, so the count of lines does not feed back on itself.
        root.lineLength = length + Math.max(0, drawn - 1) * stack.rowSpacing;
        root.context.recordTileFrames(frames, root.fitScale);
        viewState.setFrames(frames);
    }

    DockViewState {
        id: viewState

        objectName: "viewState"
        entries: root.entries
        edge: root.edge
        // A released entry has its new place: the entries stand in their new slots before anything
        // is drawn, so nothing but the released entry's glide moves.
        onMoveCommitted: stack.forceLayout()
    }

    onFitScaleChanged: recordFrames()

    Behavior on entrance {
        enabled: Compositing.active

        SpringAnimation {
            spring: Motion.forShown(root.presentation.isShown).spring
            damping: Motion.forShown(root.presentation.isShown).damping
            epsilon: Motion.show.epsilon
        }
    }

    Item {
        id: hitArea

        x: root.edge === "bottom" ? (root.width - width) / 2
            : root.edge === "left" ? root.margins.left : root.width - root.margins.right - width
        y: root.edge === "bottom" ? root.height - root.margins.bottom - height : (root.height - height) / 2
        width: root.scaledWidth
        height: root.scaledHeight
    }

    Item {
        id: bar

        objectName: "bar"
        x: root.edge === "bottom" ? (root.width - width) / 2
            : root.edge === "left" ? root.margins.left : root.width - root.margins.right - width
        y: root.edge === "bottom" ? root.height - root.margins.bottom - height : (root.height - height) / 2
        width: root.barWidth
        height: root.barHeight
        transformOrigin: root.anchorOrigin
        scale: root.fitScale * (0.97 + 0.03 * root.entrance)
        opacity: Math.max(0, Math.min(1, root.entrance))
        // Hidden, the bar sits 64 points nearer the screen edge.
        transform: Translate {
            x: (root.edge === "left" ? -64 : root.edge === "right" ? 64 : 0) * (1 - root.entrance)
            y: (root.edge === "bottom" ? 64 : 0) * (1 - root.entrance)
        }

        DockBackground {
            id: background

            anchors.fill: parent
            isHorizontal: root.isHorizontal
            isEditing: root.entries.isEditing
            extra: viewState.extraLength

            Behavior on extra {
                enabled: viewState.animatesLayout

                SpringAnimation {
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }
        }

        // Shown above the bar while a release would take the dragged entry off it.
        RemoveHint {
            id: removeHint

            objectName: "removeHint"
            // Over the entries, the lifted one included.
            z: 2
            anchors.horizontalCenter: parent.horizontalCenter
            y: -38
            opacity: viewState.isRemoving ? 1 : 0
            scale: viewState.isRemoving ? 1 : 0.8
            visible: opacity > 0

            Behavior on opacity { NumberAnimation { duration: 150 } }
            Behavior on scale {
                SpringAnimation {
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }
        }

        // Widgets dragged from the gallery: a gap opens where the widget would land.
        DropArea {
            id: dropArea

            objectName: "dropArea"
            anchors.fill: parent

            function report(drag) {
                viewState.dropUpdated(stack.mapFromItem(dropArea, drag.x, drag.y));
            }

            onEntered: drag => {
                if (!drag.hasText || !viewState.validateDrop(drag.text)) {
                    drag.accepted = false;
                    return;
                }
                // The bar takes a copy. Told "move", another program deletes what it dragged, and
                // many take the answer of the last position report, not of the drop.
                drag.accept(Qt.CopyAction);
                viewState.dropEntered(drag.text);
                report(drag);
            }
            onPositionChanged: drag => {
                drag.accept(Qt.CopyAction);
                report(drag);
            }
            onExited: viewState.dropExited()
            onDropped: drop => {
                // What the drag carried in: reading the text again here would wait for a program
                // that may already have let go of it.
                if (viewState.performDrop())
                    drop.accept(Qt.CopyAction);
                else
                    drop.accepted = false;
            }
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: root.openMenu("barMenu")
        }

        Grid {
            id: stack

            x: 8
            y: 8
            // Lines along the bar, filled one after the other; -1 leaves the other count to the
            // entries that are drawn, so an entry without a tile opens no empty cell and no spacing.
            rows: root.isHorizontal ? root.lines : -1
            columns: root.isHorizontal ? -1 : root.lines
            flow: root.isHorizontal ? Grid.LeftToRight : Grid.TopToBottom
            rowSpacing: 8
            columnSpacing: 8
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

            onPositioningComplete: root.recordFrames()

            // Neighbours slide to their new places; the frames are taken again once they are there.
            move: Transition {
                id: moveTransition

                enabled: viewState.animatesLayout

                onRunningChanged: {
                    if (!running)
                        root.recordFrames();
                }

                SpringAnimation {
                    properties: "x,y"
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }

            // A new entry fades in while growing from 60 % about the edge anchor.
            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
                SpringAnimation {
                    property: "scale"
                    from: 0.6
                    to: 1
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }

            Repeater {
                id: repeater

                model: root.entries

                // An entry that leaves fades out while shrinking to 30 % about its centre, where it
                // was drawn last, while its neighbours close up: a copy of its tile plays the exit,
                // since the entry itself goes with its row.
                onItemRemoved: (index, item) => {
                    root.keepKeyboardPast(index, item);
                    if (!item || item.width <= 0 || item.height <= 0 || !root.presentation.isShown)
                        return;
                    const centre = item.mapToItem(leaving, item.width / 2, item.height / 2);
                    leavingTile.createObject(leaving, {
                        widget: item.widget,
                        x: centre.x - item.width / 2,
                        y: centre.y - item.height / 2,
                        width: item.width,
                        height: item.height,
                        scale: item.scale,
                        opacity: item.opacity
                    });
                }

                delegate: Item {
                    id: entry

                    required property string itemID
                    required property string widget

                    // Where the keyboard goes on this entry.
                    readonly property Item keyTarget: tile
                    readonly property bool isDragged: viewState.dragID === itemID
                    // Along the bar, to open or close a gap; springs to each new value.
                    property real shift: viewState.shifts[itemID] ?? 0
                    // From where a released entry glides into its slot.
                    property real glideX: 0
                    property real glideY: 0

                    // A kind without a tile is 0 x 0: the grid gives it no place and no spacing.
                    width: tile.implicitWidth
                    height: tile.implicitHeight
                    transformOrigin: root.anchorOrigin
                    z: isDragged || viewState.settlingID === itemID ? 1 : 0
                    scale: isDragged ? 1.08 : 1
                    opacity: isDragged && viewState.isRemoving ? 0.55 : 1
                    transform: Translate {
                        x: (root.isHorizontal ? entry.shift : 0) + entry.glideX
                            + (entry.isDragged ? viewState.dragTranslation.x : 0)
                        y: (root.isHorizontal ? 0 : entry.shift) + entry.glideY
                            + (entry.isDragged ? viewState.dragTranslation.y : 0)
                    }

                    Behavior on shift {
                        enabled: viewState.animatesLayout

                        SpringAnimation {
                            spring: Motion.snappy.spring
                            damping: Motion.snappy.damping
                            epsilon: Motion.snappy.epsilon
                        }
                    }
                    Behavior on scale {
                        enabled: viewState.animatesLayout

                        SpringAnimation {
                            spring: Motion.quick.spring
                            damping: Motion.quick.damping
                            epsilon: Motion.quick.epsilon
                        }
                    }
                    Behavior on opacity {
                        enabled: viewState.animatesLayout

                        NumberAnimation { duration: 150 }
                    }

                    Connections {
                        target: viewState

                        function onSettlingChanged() {
                            if (viewState.settlingID === entry.itemID) {
                                glideXAnimation.stop();
                                glideYAnimation.stop();
                                entry.glideX = viewState.settlingOffset.x;
                                entry.glideY = viewState.settlingOffset.y;
                            } else if (entry.glideX !== 0 || entry.glideY !== 0) {
                                glideXAnimation.restart();
                                glideYAnimation.restart();
                            }
                        }
                    }

                    SpringAnimation {
                        id: glideXAnimation

                        target: entry
                        property: "glideX"
                        to: 0
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }

                    SpringAnimation {
                        id: glideYAnimation

                        target: entry
                        property: "glideY"
                        to: 0
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }

                    // The lifted entry's shadow: black at 45 % in all, 8 points down, soft at the edge.
                    Repeater {
                        model: 4

                        Rectangle {
                            required property int index

                            readonly property real spread: 2 + index * 3

                            x: -spread
                            y: 8 - spread
                            width: entry.width + 2 * spread
                            height: entry.height + 2 * spread
                            radius: 15 + spread
                            color: Qt.rgba(0, 0, 0, 0.11)
                            visible: entry.isDragged && entry.width > 0
                        }
                    }

                    WidgetView {
                        id: tile

                        anchors.fill: parent
                        widget: entry.widget
                        context: root.context
                        isHorizontal: root.isHorizontal
                        isPreview: false
                        itemID: entry.itemID
                    }

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        onClicked: {
                            root.menuItemID = entry.itemID;
                            // A tile with a menu of its own shows that one instead.
                            if (!tile.openMenu(root.menuRequest(entry.itemID, null)))
                                root.openMenu("entryMenu");
                        }
                    }

                    // Moving 5 points with the button down lifts the entry: it takes the press over
                    // from the tile's own controls, so a drag never clicks the tile.
                    DragHandler {
                        id: dragHandler

                        target: null
                        acceptedButtons: Qt.LeftButton
                        // Past 4 points, so a movement of 5 lifts the entry and one of 4 stays a click.
                        dragThreshold: 4

                        // In the entries' coordinates, which neither the lift nor the bar's scaling
                        // distort.
                        function report() {
                            const now = stack.mapFromItem(null, centroid.scenePosition);
                            const start = stack.mapFromItem(null, centroid.scenePressPosition);
                            viewState.dragChanged(entry.itemID, Qt.point(now.x - start.x, now.y - start.y));
                        }

                        onCentroidChanged: {
                            if (active)
                                report();
                        }
                        onActiveChanged: {
                            if (active)
                                report();
                            else
                                viewState.dragEnded();
                        }
                    }

                    RemoveBadge {
                        objectName: "removeBadge"
                        tileName: tile.Accessible.name
                        x: entry.width - 12
                        y: -6
                        // An entry without a tile shows no badge either.
                        visible: opacity > 0 && entry.width > 0 && entry.height > 0
                        opacity: root.entries.isEditing && !entry.isDragged ? 1 : 0
                        scale: root.entries.isEditing && !entry.isDragged ? 1 : 0.4
                        onClicked: root.entries.remove(entry.itemID)

                        Behavior on opacity { NumberAnimation { duration: 150 } }
                        Behavior on scale {
                            SpringAnimation {
                                spring: Motion.snappy.spring
                                damping: Motion.snappy.damping
                                epsilon: Motion.snappy.epsilon
                            }
                        }
                    }
                }
            }
        }
        // The entries on their way out, above the ones that stay.
        Item {
            id: leaving

            x: stack.x
            y: stack.y
            z: 3
        }
    }

    Component {
        id: leavingTile

        WidgetView {
            id: ghost

            objectName: "leavingTile"
            context: root.context
            isHorizontal: root.isHorizontal
            enabled: false
            transformOrigin: Item.Center

            ParallelAnimation {
                running: true
                onFinished: ghost.destroy()

                NumberAnimation { target: ghost; property: "opacity"; to: 0; duration: 200 }
                SpringAnimation {
                    target: ghost
                    property: "scale"
                    to: 0.3
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }
        }
    }
}
