import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Clipboard

// One clip in the shelf's strip, 170 x 178: a preview by kind over a footer with the source
// application and the age, the marks of the current clip, a pin and its hot key, a delete button
// under the pointer, and a context menu. Plain clicks are the list's (`clicked`).
Item {
    id: root

    // The clip: { id, kind, text, imageFileName, sourceBundleID, createdAt, isPinned, collectionIDs,
    // cardText }, and for files { filePaths, fileNames } (the names as they are shown).
    required property var item
    // The moment the age is told from; it moves on while the shelf is shown.
    property date now: new Date()
    property bool isCurrent: false
    property bool isFocused: false
    // 1 to 9: the copy-pinned hot key that reaches this clip; 0 for none.
    property int shortcut: 0
    // The folder the clip images are stored in.
    property string imageFolder
    // The library's collections: [{ id, name }].
    property var collections: []
    // Whether a picture's thumbnail is asked for yet; until then the card shows the placeholder.
    property bool showsPicture: true

    signal clicked()
    signal copyRequested()
    signal pinToggled()
    signal collectionToggled(string collectionID)
    signal deleteRequested()

    readonly property bool isHovered: hover.hovered
    readonly property string kind: item.kind
    // What the card lays out of the text: the bounded prefix the model made once for the clip
    // ("cardText"), as a clip can be megabytes long; the text itself when none was made.
    readonly property string clipText: item.cardText !== undefined ? item.cardText
        : item.text === undefined || item.text === null ? "" : item.text
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)
    readonly property color accent: palette.highlight
    readonly property real radius: 14
    // With marks in the top-right corner (the hot key's badge alone is more than half the card
    // wide), text and file previews start below them, so neither hides the other.
    readonly property bool hasBadges: shortcut > 0 || item.isPinned === true || isCurrent
    readonly property real previewTop: hasBadges ? 7 + 20 + 4 : 10

    width: 170
    height: 178

    property real lift: isHovered ? 1 : 0
    property real emphasis: isHovered || isFocused ? 1 : 0
    Behavior on lift {
        SpringAnimation { spring: Motion.quick.spring; damping: Motion.quick.damping; epsilon: Motion.quick.epsilon }
    }
    Behavior on emphasis {
        SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
    }
    scale: 1 + 0.025 * emphasis
    transform: Translate { y: -2 * root.lift }

    SystemPalette {
        id: palette
    }

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: background

        anchors.fill: parent
        radius: root.radius
        color: root.kind === "color" ? "transparent" : Qt.rgba(1, 1, 1, 0.065 + 0.035 * root.lift)
    }

    Loader {
        id: preview

        objectName: "preview"
        x: 0
        y: 0
        width: 170
        height: root.kind === "color" ? 178 : 150
        clip: root.kind === "image"
        sourceComponent: {
            switch (root.kind) {
            case "link": return linkPreview;
            case "image": return imagePreview;
            case "file": return filePreview;
            case "color": return swatch;
            default: return textPreview;
            }
        }
    }

    // The footer under every preview but the swatch, which carries its own.
    Footer {
        x: 10
        y: 150
        width: 150
        height: 28
        visible: root.kind !== "color"
        showIcon: true
    }

    // The card's corners: the image preview reaches the card's edges, so its corners are cut off by
    // drawing the shelf's black over them.
    CornerMask {
        anchors.fill: parent
        visible: root.kind === "image"
        radius: root.radius
    }

    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.isCurrent || root.isFocused ? 2 : 1
        border.color: root.isCurrent ? root.accent
            : root.isFocused ? Qt.rgba(1, 1, 1, 0.85)
            : root.isHovered ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.05)
    }

    Row {
        objectName: "badges"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 7
        spacing: 4

        Rectangle {
            objectName: "hotKeyBadge"
            visible: root.shortcut > 0
            anchors.verticalCenter: parent.verticalCenter
            width: hotKeyText.implicitWidth + 10
            height: hotKeyText.implicitHeight + 4
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.55)

            Text {
                id: hotKeyText

                anchors.centerIn: parent
                text: qsTr("Ctrl+Alt+Super+%1").arg(root.shortcut)
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 9
                font.weight: Font.DemiBold
            }
        }

        Rectangle {
            objectName: "pinBadge"
            visible: root.item.isPinned === true
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.55)

            Symbol {
                anchors.centerIn: parent
                name: "star.fill"
                size: 11
            }
        }

        Item {
            objectName: "currentBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: root.isCurrent ? 20 : 0
            height: 20
            visible: opacity > 0
            opacity: root.isCurrent ? 1 : 0
            scale: root.isCurrent ? 1 : 0.4
            Behavior on opacity {
                NumberAnimation { duration: 160 }
            }
            Behavior on scale {
                SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
            }

            // White behind the accent disc, so the check mark shows white.
            Rectangle {
                anchors.centerIn: parent
                width: 11
                height: 11
                radius: 5.5
                color: "white"
            }

            Symbol {
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                size: 20
                color: root.accent
                style: Text.Raised
                styleColor: Qt.rgba(0, 0, 0, 0.4)
            }
        }
    }

    Item {
        id: deleteButton

        objectName: "deleteButton"
        x: 7
        y: 7
        width: 20
        height: 20
        visible: opacity > 0
        opacity: root.lift > 0.5 ? 1 : 0
        scale: root.lift > 0.5 ? 1 : 0.5
        Behavior on opacity {
            NumberAnimation { duration: 120 }
        }
        Behavior on scale {
            SpringAnimation { spring: Motion.quick.spring; damping: Motion.quick.damping; epsilon: Motion.quick.epsilon }
        }

        PressStyle {
            anchors.fill: parent
            pressed: deleteArea.pressed
            pressScale: 0.9
            cornerRadius: 10

            Rectangle {
                width: 20
                height: 20
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.6)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.2)

                Symbol {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 11
                }
            }
        }
    }

    // Clicks and the context menu count only inside the rounded card.
    ButtonBase {
        id: cardArea

        objectName: "cardArea"
        anchors.fill: parent
        // The shelf moves the keyboard among the clips with the arrows; Tab leaves the clips.
        activeFocusOnTab: false
        z: -1
        // What the card shows first: a picture, the files' names, or the first line of its text.
        accessibleName: root.kind === "image" ? qsTr("Image")
            : root.kind === "file" ? (root.item.fileNames ?? []).join(", ")
            : root.clipText.substring(0, 200).split("\n")[0].trim()
        // The rest of a text that goes on past its first line.
        Accessible.description: root.kind === "image" || root.kind === "file" ? ""
            : root.clipText.substring(0, 200).trim().split("\n").slice(1).join(" ").trim()
        hasMenu: true
        // The card's own border marks the clip with the focus.
        ringsFocus: false
        containmentMask: QtObject {
            function contains(point: point): bool {
                return root.insideCorners(point.x, point.y);
            }
        }
        onClicked: root.clicked()
        // At the click, also where the pointer's place is not known to the window.
        onMenuRequested: (x, y) => menu.popup(x, y)
    }

    ButtonBase {
        id: deleteArea

        objectName: "deleteArea"
        anchors.fill: deleteButton
        // Backspace on the clip deletes it; the clips are not in the Tab order.
        activeFocusOnTab: false
        visible: deleteButton.visible
        accessibleName: qsTr("Delete")
        onClicked: root.deleteRequested()

        PanelToolTip {
            shown: deleteArea.hovered
            text: qsTr("Delete (Backspace)")
            delay: 700
        }
    }

    // The shelf moves its focus among the clips (the arrows, a click): the card takes the keyboard's
    // focus with it, so a screen reader hears which clip it is on, unless a field (what has a text
    // cursor) or a control reached with Tab has the keyboard, which keeps it.
    onIsFocusedChanged: takeFocus()
    Component.onCompleted: takeFocus()

    function takeFocus() {
        if (!root.isFocused)
            return;
        const holder = root.Window.activeFocusItem;
        if (holder && holder !== cardArea
            && (holder.cursorPosition !== undefined || holder.activeFocusOnTab))
            return;
        cardArea.forceActiveFocus(Qt.OtherFocusReason);
    }

    function insideCorners(px, py) {
        const r = root.radius;
        const cx = px < r ? r : (px > width - r ? width - r : px);
        const cy = py < r ? r : (py > height - r ? height - r : py);
        const dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    }

    PanelMenu {
        id: menu

        objectName: "cardMenu"
        // The collections submenu is there only while the library has collections.
        onAboutToShow: {
            const present = menu.menuAt(2) === collectionsMenu;
            if (root.collections.length === 0 && present)
                menu.takeMenu(2);
            else if (root.collections.length > 0 && !present)
                menu.insertMenu(2, collectionsMenu);
        }

        PanelMenuItem {
            text: qsTr("Copy")
            onTriggered: root.copyRequested()
        }
        PanelMenuItem {
            text: root.item.isPinned ? qsTr("Unpin") : qsTr("Pin")
            onTriggered: root.pinToggled()
        }
        PanelMenu {
            id: collectionsMenu

            title: qsTr("Collections")

            Instantiator {
                model: root.collections
                delegate: PanelMenuItem {
                    required property var modelData
                    text: modelData.name
                    checkable: true
                    checked: (root.item.collectionIDs || []).indexOf(modelData.id) >= 0
                    onTriggered: root.collectionToggled(modelData.id)
                }
                onObjectAdded: function(index, object) { collectionsMenu.insertItem(index, object) }
                onObjectRemoved: function(index, object) { collectionsMenu.removeItem(object) }
            }
        }
        PanelMenuSeparator {}
        PanelMenuItem {
            text: qsTr("Delete")
            onTriggered: root.deleteRequested()
        }
    }

    component Footer: Row {
        property bool showIcon: true
        property color ageColor: root.secondary

        spacing: 5

        AppIconItem {
            objectName: "sourceIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: parent.showIcon && !!root.item.sourceBundleID
            width: 14
            height: 14
            desktopID: visible ? root.item.sourceBundleID : ""
        }

        Text {
            textFormat: Text.PlainText
            objectName: "age"
            anchors.verticalCenter: parent.verticalCenter
            text: ClipText.relativeAge(root.item.createdAt, root.now)
            color: parent.ageColor
            font.pixelSize: 10
            elide: Text.ElideRight
        }
    }

    Component {
        id: textPreview

        Item {
            Text {
                objectName: "previewText"
                // The card's button reads it: one item, not a label and then a button of its name.
                Accessible.ignored: true
                x: 10
                y: root.previewTop
                width: parent.width - 20
                height: parent.height - y - 10
                text: root.clipText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 7
                elide: Text.ElideRight
                // The lines beside the delete button, which shows in the top-left corner on hover,
                // start right of it while it shows; without it the text starts at the margin.
                readonly property bool besideDelete: deleteButton.visible
                onBesideDeleteChanged: forceLayout()
                onLineLaidOut: line => {
                    if (!besideDelete)
                        return;
                    const inset = deleteButton.x + deleteButton.width + 4 - x;
                    if (line.y < deleteButton.y + deleteButton.height - y) {
                        line.x += inset;
                        line.width -= inset;
                    }
                }
            }
        }
    }

    Component {
        id: linkPreview

        Column {
            padding: 10
            spacing: 6

            Symbol {
                name: "link"
                size: 15
                color: "#0a84ff"
            }
            Text {
                objectName: "linkTitle"
                width: 150
                text: ClipText.linkTitle(root.clipText)
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                width: 150
                text: root.clipText
                textFormat: Text.PlainText
                color: root.secondary
                font.pixelSize: 10
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }

    Component {
        id: imagePreview

        Item {
            readonly property string file: root.item.imageFileName ? root.item.imageFileName : ""

            Image {
                id: thumbnail

                objectName: "thumbnail"
                anchors.fill: parent
                asynchronous: true
                // The provider keeps the thumbnails; a missing file is tried again on every load.
                cache: false
                fillMode: Image.PreserveAspectCrop
                source: root.showsPicture && parent.file.length > 0 && root.imageFolder.length > 0
                    ? "image://clipthumbnail/" + encodeURIComponent(root.imageFolder + "/" + parent.file) : ""
            }

            Symbol {
                objectName: "placeholder"
                anchors.centerIn: parent
                visible: thumbnail.status !== Image.Ready
                name: "photo"
                size: 34
                color: root.secondary
            }
        }
    }

    Component {
        id: filePreview

        Column {
            readonly property var paths: root.item.filePaths ?? []

            padding: 10
            topPadding: root.previewTop
            spacing: 6

            AppIconItem {
                objectName: "fileIcon"
                visible: parent.paths.length > 0
                width: 40
                height: 40
                filePath: parent.paths.length > 0 ? parent.paths[0] : ""
            }
            Text {
                objectName: "fileNames"
                // The card's button reads it.
                Accessible.ignored: true
                width: 150
                text: (root.item.fileNames ?? []).join(", ")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }

    Component {
        id: swatch

        Rectangle {
            id: swatchCard

            readonly property string label: root.clipText.trim()
            readonly property color tint: ClipText.swatchColor(label)

            radius: root.radius
            gradient: Gradient {
                GradientStop { position: 0; color: swatchCard.tint }
                GradientStop { position: 1; color: Qt.rgba(swatchCard.tint.r, swatchCard.tint.g, swatchCard.tint.b, 0.82) }
            }

            Column {
                x: 10
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                spacing: 2

                Text {
                    objectName: "swatchLabel"
                    width: 150
                    text: parent.parent.label.toUpperCase()
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    font.family: "monospace"
                    elide: Text.ElideRight
                    style: Text.Raised
                    styleColor: Qt.rgba(0, 0, 0, 0.35)
                }
                Footer {
                    height: 28
                    showIcon: false
                    ageColor: Qt.rgba(1, 1, 1, 0.85)
                }
            }
        }
    }
}
