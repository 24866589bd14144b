pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvelle.Dock.Kit
import Quorvelle.Clipboard

// The shelf's list: the filter and collection chips, then the strip of clip cards with their day
// labels (or the empty state), and the notice floating at the bottom: while deleted clips can still
// come back, their undo; otherwise, when the last copy could not be read, why it is not here.
Item {
    id: root

    required property var clipboard
    // How far below its bottom edge the shelf still shows it (the margin above the clip of the
    // shelf's outline): the undo notice may hang into it, never past it.
    property real bottomRoom: 14
    // The shelf's content is shown: drives the cards' entrance.
    property bool isShown: false
    // Whether the cards ask for their pictures' thumbnails (see ShelfView).
    property bool showsPictures: true
    property bool isAddingCollection: false
    property string newCollectionName
    signal picked(var clip)

    readonly property var kindChips: [
        { kind: "text", title: "Text", symbol: "text.alignleft" },
        { kind: "link", title: "Links", symbol: "link" },
        { kind: "color", title: "Colors", symbol: "paintpalette" },
        { kind: "image", title: "Images", symbol: "photo" },
        { kind: "file", title: "Files", symbol: "doc" }
    ]
    readonly property alias strip: strip
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)
    // One cell of the strip: the day label's line, the gap and the card.
    readonly property real cellHeight: 14 + 6 + 178

    // Makes the strip's first cards now, so that the first opening has only to draw them.
    function makeFirstCards() {
        strip.forceLayout();
    }

    function addCollection() {
        root.clipboard.createCollection(root.newCollectionName);
        root.newCollectionName = "";
        root.isAddingCollection = false;
    }

    // A card was clicked: it takes the focus, is copied, and the shelf hears of the pick.
    function pick(clip) {
        root.clipboard.focusClip(clip.id);
        root.clipboard.copy(clip.id);
        root.picked(clip);
    }

    SystemPalette {
        id: palette
    }

    Flickable {
        id: chipBar

        objectName: "chipBar"
        width: parent.width
        height: 28
        contentWidth: chips.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // The chip with the keyboard, scrolled into sight wherever the row stands.
        readonly property Item focusedChip: {
            const item = root.Window.activeFocusItem;
            return item && item.parent === chips ? item : null;
        }
        onFocusedChipChanged: {
            if (!focusedChip)
                return;
            if (focusedChip.x < contentX)
                contentX = focusedChip.x;
            else if (focusedChip.x + focusedChip.width > contentX + width)
                contentX = focusedChip.x + focusedChip.width - width;
        }

        Row {
            id: chips

            spacing: 6

            // Left and Right step along the row, as in any row of toggles; the ends stay put.
            Keys.onPressed: function(event) {
                if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right)
                    return;
                event.accepted = true;
                const row = [];
                for (let i = 0; i < chips.children.length; ++i) {
                    if (chips.children[i].activeFocusOnTab && chips.children[i].visible)
                        row.push(chips.children[i]);
                }
                const next = row[row.indexOf(chipBar.focusedChip) + (event.key === Qt.Key_Left ? -1 : 1)];
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason);
            }

            Chip {
                objectName: "pinnedChip"
                systemImage: "star.fill"
                accessibleName: qsTr("Pinned")
                count: root.clipboard.counts["pinned"] || 0
                isSelected: root.clipboard.filterKey === "pinned"
                onClicked: root.clipboard.selectFilter("pinned")
            }
            Chip {
                objectName: "allChip"
                title: "All"
                isSelected: root.clipboard.filterKey === "all"
                onClicked: root.clipboard.selectFilter("all")
            }
            Repeater {
                model: root.kindChips

                Chip {
                    required property var modelData
                    readonly property string key: "kind:" + modelData.kind

                    objectName: "kindChip_" + modelData.kind
                    title: modelData.title
                    systemImage: modelData.symbol
                    count: root.clipboard.counts[key] || 0
                    isSelected: root.clipboard.filterKey === key
                    onClicked: root.clipboard.selectFilter(key)
                }
            }
            Repeater {
                model: root.clipboard.collections

                Chip {
                    id: collectionChip

                    required property var modelData
                    readonly property string key: "collection:" + modelData.id

                    objectName: "collectionChip_" + modelData.name
                    title: modelData.name
                    count: root.clipboard.counts[key] || 0
                    isSelected: root.clipboard.filterKey === key
                    onClicked: root.clipboard.selectFilter(key)
                    hasMenu: true
                    onMenuRequested: (x, y) => collectionMenu.popup(x, y)

                    PanelMenu {
                        id: collectionMenu

                        PanelMenuItem {
                            text: qsTr("Delete Collection")
                            onTriggered: root.clipboard.deleteCollection(collectionChip.modelData.id)
                        }
                    }
                }
            }
            Chip {
                id: addChip

                objectName: "addCollectionChip"
                systemImage: "plus"
                accessibleName: qsTr("New collection")
                // It opens the popover; it stands for no filter that could be on.
                Accessible.checkable: false
                onClicked: {
                    // Worked from the keyboard, the chip has the keyboard back once the popover closes.
                    newCollection.returnsFocus = addChip.activeFocus;
                    root.isAddingCollection = true;
                }

                HoverHandler {
                    id: addHover
                }
                PanelToolTip {
                    shown: addHover.hovered && !root.isAddingCollection
                    text: qsTr("New collection")
                    delay: 700
                }
            }
        }
    }

    Popup {
        id: newCollection

        objectName: "newCollectionPopup"
        parent: addChip
        y: addChip.height + 6
        visible: root.isAddingCollection
        // Its field takes the keyboard as it opens, so the name is typed at once.
        focus: true
        padding: 10
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onAboutToShow: {
            // Kept within the list's width, which lies inside the shelf's outline: only there
            // does the panel take clicks.
            const left = root.mapToItem(null, 0, 0).x;
            leftMargin = left;
            rightMargin = Math.max(0, root.Window.width - left - root.width);
        }
        property bool returnsFocus: false

        onOpened: nameField.forceActiveFocus()
        onClosed: {
            root.isAddingCollection = false;
            if (returnsFocus)
                addChip.forceActiveFocus(Qt.PopupFocusReason);
            returnsFocus = false;
        }
        background: Rectangle {
            radius: 10
            color: Qt.rgba(0.16, 0.16, 0.17, 1)
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }

        Row {
            spacing: 8

            PanelTextField {
                id: nameField

                objectName: "collectionNameField"
                width: 180
                placeholderText: qsTr("Collection name")
                text: root.newCollectionName
                onTextEdited: root.newCollectionName = text
                onAccepted: root.addCollection()
                focus: true
            }
            ProminentButton {
                objectName: "addCollectionButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Add")
                onClicked: root.addCollection()
            }
        }
    }

    ListView {
        id: strip

        objectName: "strip"
        y: chipBar.height + 10
        width: parent.width
        height: parent.height - y
        visible: count > 0
        orientation: ListView.Horizontal
        spacing: 10
        leftMargin: 2
        rightMargin: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Only the cards near the visible part are made.
        cacheBuffer: 360
        // Rows of their own: a change of the history makes no card anew but those it touched.
        model: root.clipboard.filteredModel
        currentIndex: -1

        // Keeps the strip where it was when the list changes under it (a pin, a new clip).
        property real keptX: 0
        onContentXChanged: if (!moving && !scrollAnimation.running) keptX = contentX
        onModelChanged: Qt.callLater(function() {
            strip.contentX = Math.min(strip.keptX, Math.max(strip.originX - strip.leftMargin,
                strip.contentWidth + strip.originX + strip.rightMargin - strip.width));
        })

        delegate: Column {
            id: cell

            required property var modelData
            required property int index
            // 0 before the entrance, 1 in place.
            property real entered: root.isShown ? 1 : 0

            spacing: 6
            opacity: entered
            transform: Translate { x: 20 * (1 - cell.entered) }

            Connections {
                target: root
                function onIsShownChanged() {
                    if (root.isShown) {
                        cell.entered = 0;
                        entrance.start();
                    } else {
                        entrance.stop();
                        exit.start();
                    }
                }
            }
            SequentialAnimation {
                id: entrance

                PauseAnimation { duration: Math.min(cell.index + 2, 10) * 18 }
                SpringAnimation {
                    target: cell; property: "entered"; to: 1
                    spring: Motion.content.spring; damping: Motion.content.damping; epsilon: Motion.content.epsilon
                }
            }
            NumberAnimation {
                id: exit

                target: cell; property: "entered"; to: 0; duration: 100; easing.type: Easing.OutQuad
            }

            Text {
                textFormat: Text.PlainText
                objectName: "dayLabel"
                height: 14
                // A single space keeps the line's height where there is no label.
                text: {
                    const label = ClipText.dayHeader(cell.modelData.createdAt, cell.modelData.previousCreatedAt ?? null,
                        root.clipboard.now);
                    return label.length > 0 ? label : " ";
                }
                color: root.secondary
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }

            ClipCard {
                item: cell.modelData
                now: root.clipboard.now
                isCurrent: root.clipboard.currentItemID === cell.modelData.id
                isFocused: root.clipboard.focusedItemID === cell.modelData.id
                shortcut: root.clipboard.pinNumbers[cell.modelData.id] || 0
                imageFolder: root.clipboard.imageFolder
                showsPicture: root.showsPictures
                collections: root.clipboard.collections
                onClicked: root.pick(cell.modelData)
                onCopyRequested: root.clipboard.copy(cell.modelData.id)
                onPinToggled: root.clipboard.togglePin(cell.modelData.id)
                onCollectionToggled: function(collectionID) {
                    root.clipboard.toggleCollection(cell.modelData.id, collectionID);
                }
                onDeleteRequested: root.clipboard.deleteClip(cell.modelData.id)
            }
        }

        SpringAnimation {
            id: scrollAnimation

            target: strip
            property: "contentX"
            spring: Motion.snappy.spring
            damping: Motion.snappy.damping
            epsilon: 0.5
        }

        // The keyboard focus moves: its card slides to the middle of the strip.
        function centreOn(id) {
            const index = root.clipboard.filteredIndex(id);
            if (index < 0)
                return;
            const from = contentX;
            positionViewAtIndex(index, ListView.Center);
            const to = contentX;
            contentX = from;
            scrollAnimation.stop();
            scrollAnimation.to = to;
            scrollAnimation.start();
            keptX = to;
        }

        Connections {
            target: root.clipboard
            function onFocusedItemIDChanged() {
                if (root.clipboard.focusedItemID.length > 0)
                    strip.centreOn(root.clipboard.focusedItemID);
            }
        }
    }

    Column {
        objectName: "emptyState"
        visible: strip.count === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: strip.y + (strip.height - height) / 2
        spacing: 6

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "doc.on.clipboard"
            size: 36
            color: root.secondary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "emptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.clipboard.clipCount === 0 ? qsTr("Copy something") : qsTr("No matches")
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        Text {
            textFormat: Text.PlainText
            objectName: "emptyDescription"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.clipboard.clipCount === 0 ? qsTr("Your copies appear here.") : qsTr("Try another filter or search.")
            color: root.secondary
            font.pixelSize: 13
        }
    }

    Item {
        id: undoNotice

        objectName: "undoNotice"
        readonly property bool undoing: root.clipboard.undoableCount > 0
        readonly property bool active: undoing || root.clipboard.skippedNotice.length > 0
        // 0 out of sight below the bottom edge, 1 floating 4 points above it.
        property real presence: active ? 1 : 0
        Behavior on presence {
            SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        }

        // Where it rests: above the list's bottom edge, but never over the cards' footers; where
        // the list leaves less room below its cards, it hangs into the margin the shelf keeps
        // under the list, and it rises over the cards' bottom padding rather than be cut by the
        // shelf's clip (its shadow included).
        readonly property real restY: Math.min(Math.max(root.height - 4 - height, strip.y + root.cellHeight + 2),
                                               root.height + root.bottomRoom - height - 3)

        anchors.horizontalCenter: parent.horizontalCenter
        width: noticeRow.implicitWidth + 28
        height: noticeRow.implicitHeight + 10
        y: restY + (root.height + 8 - restY) * (1 - presence)
        opacity: presence
        visible: presence > 0.01

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(0.16, 0.16, 0.16, 1)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }

        Row {
            id: noticeRow

            anchors.centerIn: parent
            spacing: 10

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: undoNotice.undoing ? "trash" : "exclamationmark.triangle"
                size: 12
                color: root.secondary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "undoText"
                anchors.verticalCenter: parent.verticalCenter
                visible: undoNotice.undoing
                text: qsTr("Deleted %1").arg(Plural.count(root.clipboard.undoableCount, qsTr("clip"), qsTr("clips")))
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Text {
                textFormat: Text.PlainText
                objectName: "skippedText"
                anchors.verticalCenter: parent.verticalCenter
                visible: !undoNotice.undoing
                text: root.clipboard.skippedNotice
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            ButtonBase {
                id: undoButton

                objectName: "undoButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: undoNotice.undoing
                implicitWidth: undoLook.implicitWidth
                implicitHeight: undoLook.implicitHeight
                hoverEnabled: false
                accessibleName: undoLabel.text
                onClicked: root.clipboard.undoDelete()

                PressStyle {
                    id: undoLook

                    anchors.fill: parent
                    pressed: undoButton.pressed
                    pressScale: 0.9

                    Text {
                        id: undoLabel

                        // The button itself carries the text for a screen reader.
                        Accessible.ignored: true
                        text: qsTr("Undo")
                        color: palette.highlight
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Shortcut {
            sequences: [StandardKey.Undo]
            enabled: undoNotice.undoing
            onActivated: root.clipboard.undoDelete()
        }
    }
}
