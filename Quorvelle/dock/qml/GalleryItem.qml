import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// One widget kind in the gallery: its live preview with its title. A click adds the kind to the
// active profile or takes it off; dragging it onto the bar drops it at a chosen place.
Item {
    id: root

    required property string widget
    required property TileContext context
    required property WidgetGallery gallery

    readonly property bool isAdded: gallery.addedWidgets.includes(widget)
    readonly property bool isHovered: pointer.containsMouse
    // The text the kind travels as while dragged.
    readonly property string dragPayload: gallery.dragPayload(widget)

    implicitWidth: Math.max(tileBox.width, title.implicitWidth)
    implicitHeight: tileBox.height + 7 + title.height

    SystemPalette {
        id: system
    }

    Item {
        id: tileBox

        anchors.horizontalCenter: parent.horizontalCenter
        width: (preview.isDrawn ? preview.implicitWidth : placeholder.implicitWidth) + 6
        height: (preview.isDrawn ? preview.implicitHeight : placeholder.implicitHeight) + 6
        scale: root.isHovered ? 1.03 : 1

        Behavior on scale {
            SpringAnimation {
                spring: Motion.quick.spring
                damping: Motion.quick.damping
                epsilon: Motion.quick.epsilon
            }
        }

        // The preview's own controls never react here.
        WidgetView {
            id: preview

            x: 3
            y: 3
            width: implicitWidth
            height: implicitHeight
            enabled: false
            widget: root.widget
            context: root.context
            isHorizontal: true
            isPreview: true
        }

        // Until the kind's tile is built, its symbol on a tile stands for it.
        DockTile {
            id: placeholder

            x: 3
            y: 3
            visible: !preview.isDrawn

            Symbol {
                name: DockWidgetCatalogue.symbol(root.widget)
                size: 22
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }

        FocusRing {
            control: tileBox
            cornerRadius: 14
            shown: root.activeFocus
        }

        Rectangle {
            objectName: "hoverRing"
            anchors.fill: parent
            radius: 17
            color: "transparent"
            border.color: system.highlight
            border.width: 2
            opacity: root.isHovered ? 1 : 0

            Behavior on opacity { NumberAnimation { duration: 150 } }
        }

        Item {
            objectName: "addedBadge"
            x: parent.width - width + 5
            y: -5
            width: 15
            height: 15
            opacity: root.isAdded ? 1 : 0
            scale: root.isAdded ? 1 : 0.4
            visible: opacity > 0

            Behavior on opacity {
                SpringAnimation {
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }
            Behavior on scale {
                SpringAnimation {
                    spring: Motion.snappy.spring
                    damping: Motion.snappy.damping
                    epsilon: Motion.snappy.epsilon
                }
            }

            // The glyph's check is cut out of its disc: white shows through it.
            Rectangle {
                anchors.centerIn: parent
                width: 9
                height: 9
                radius: 4.5
                color: "white"
            }

            Symbol {
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                size: 15
                color: system.highlight
            }
        }
    }

    Text {
        id: title
        textFormat: Text.PlainText

        objectName: "title"
        anchors.top: tileBox.bottom
        anchors.topMargin: 7
        anchors.horizontalCenter: parent.horizontalCenter
        text: DockWidgetCatalogue.title(root.widget)
        color: root.isAdded ? "white" : Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 11
        font.weight: Font.Medium
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    // The whole item is what the pointer meets: lying over the preview, it takes the hover from
    // the tile's own controls (a disabled item still hears of the pointer), so no tooltip or hover
    // look of the tile comes up over the gallery's own. Presses pass on to the handlers below.
    MouseArea {
        id: pointer

        objectName: "galleryPointer"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton

        // A fresh image of the tile alone (no ring, badge or title) for the drag, taken while the
        // pointer rests on the item.
        onContainsMouseChanged: {
            if (containsMouse)
                (preview.isDrawn ? preview : placeholder).grabToImage(result => root.Drag.imageSource = result.url);
        }
    }

    // Adds the kind, or takes it off again: the click's and a screen reader's press.
    function toggle() {
        root.gallery.toggle(root.widget);
    }

    // Each entry is in the gallery's Tab order; Space or Return adds it or takes it off, as a click.
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            root.toggle();
    }

    Accessible.role: Accessible.Button
    Accessible.name: DockWidgetCatalogue.title(root.widget)
    Accessible.description: DockWidgetCatalogue.description(root.widget)
    Accessible.onPressAction: root.toggle()
    // The preview's buttons only picture the tile's: the entry reads as one item, not as buttons
    // that do nothing.
    AccessibleLeaf.hidesContent: true

    TapHandler {
        onTapped: root.toggle()
    }

    DragHandler {
        id: dragHandler

        target: null
    }

    Drag.active: dragHandler.active
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction
    Drag.proposedAction: Qt.CopyAction
    Drag.mimeData: { "text/plain": root.dragPayload }
    Drag.hotSpot.x: tileBox.width / 2
    Drag.hotSpot.y: tileBox.height / 2

    PanelToolTip {
        shown: root.isHovered && !dragHandler.active
        text: DockWidgetCatalogue.description(root.widget)
        delay: 800
    }
}
