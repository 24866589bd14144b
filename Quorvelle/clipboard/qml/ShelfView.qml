pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clipboard

// The clipboard shelf: a black notch hanging from the top edge of the screen, hidden, peeking (a
// one-line summary) or open (the header and the list). Its size, corners, shadow and contents
// follow the presentation's flags with the shared springs. The panel takes clicks only over the
// outline (`inputItem`). Its keys, Escape included, are the panel controller's: a shortcut here
// would fire before the text fields could keep their keys.
Item {
    id: root

    required property var clipboard
    required property Presentation presentation
    required property ShelfMetrics metrics
    signal closeRequested()
    signal picked(var clip)

    // Makes the strip's first cards ahead of the first opening.
    function makeFirstCards() {
        shelf.makeFirstCards();
    }

    readonly property Item inputItem: inputArea
    // Where no compositor runs, the outline as drawn: its flares at the screen's edge, the walls
    // and round corners below.
    readonly property Item shapeItem: outline
    readonly property string form: presentation.isShown ? "open" : presentation.isPeeking ? "peek" : "hidden"
    readonly property bool opening: presentation.isShown || presentation.isPeeking

    // The outline, animated towards the values of its form.
    property real outlineWidth: form === "open" ? 808 : form === "peek" ? 258 : 166
    property real bodyHeight: form === "open" ? 318 : form === "peek" ? 34 : 0
    property real bottomRadius: form === "open" ? 28 : 17
    property real shadowOpacity: form === "open" ? 0.45 : 0.2
    property real shadowRadius: form === "open" ? 22 : 6
    property real shadowOffsetY: form === "open" ? 10 : 2
    property real outlineOpacity: form === "hidden" ? 0 : 1
    property real peekOpacity: presentation.isPeeking ? 1 : 0
    // 0 hidden, 1 shown: the open content's fade, scale and slide.
    property real contentProgress: 0
    // The cards' pictures are decoded (on other threads) and drawn scaled only once the open shelf
    // has drawn a frame: on a busy machine that work would otherwise hold up the first frame of
    // the first opening, and a shelf never opened decodes nothing. Later openings find them made.
    property bool picturesWanted: false

    Connections {
        target: root.picturesWanted ? null : root.Window.window
        function onFrameSwapped() {
            if (root.presentation.isShown)
                root.picturesWanted = true;
        }
    }

    Behavior on outlineWidth { enabled: Compositing.active; OutlineSpring {} }
    Behavior on bodyHeight { enabled: Compositing.active; OutlineSpring {} }
    Behavior on bottomRadius { enabled: Compositing.active; OutlineSpring {} }
    Behavior on shadowOpacity { enabled: Compositing.active; OutlineSpring {} }
    Behavior on shadowRadius { enabled: Compositing.active; OutlineSpring {} }
    Behavior on shadowOffsetY { enabled: Compositing.active; OutlineSpring {} }
    Behavior on outlineOpacity { enabled: Compositing.active; OutlineSpring {} }
    Behavior on peekOpacity { enabled: Compositing.active; OutlineSpring {} }

    component OutlineSpring: SpringAnimation {
        spring: Motion.forShown(root.opening).spring
        damping: Motion.forShown(root.opening).damping
        epsilon: Motion.show.epsilon
    }

    states: State {
        name: "contentShown"
        when: root.presentation.isContentShown
        PropertyChanges { root.contentProgress: 1 }
    }
    transitions: [
        Transition {
            to: "contentShown"
            SpringAnimation {
                property: "contentProgress"
                spring: Motion.content.spring; damping: Motion.content.damping; epsilon: Motion.content.epsilon
            }
        },
        Transition {
            from: "contentShown"
            NumberAnimation { property: "contentProgress"; duration: Motion.contentFadeOut; easing.type: Easing.OutQuad }
        }
    ]

    implicitWidth: 850
    implicitHeight: metrics.topInset + 368

    NotchShape {
        id: outline

        objectName: "outline"
        anchors.fill: parent
        opacity: Math.max(0, Math.min(1, root.outlineOpacity))
        flare: 14
        bottomRadius: root.bottomRadius
        outlineWidth: root.outlineWidth
        outlineHeight: root.metrics.topInset + root.bodyHeight
        fillColor: "black"
        shadowOpacity: root.shadowOpacity
        shadowRadius: root.shadowRadius
        shadowOffsetY: root.shadowOffsetY
    }

    // The outline's rectangle: where the panel takes clicks.
    Item {
        id: inputArea

        objectName: "inputArea"
        x: (root.width - root.outlineWidth) / 2
        width: root.outlineWidth
        height: root.metrics.topInset + Math.max(0, root.bodyHeight)
    }

    // Between the outline's walls, short of its bottom corners' curves: nothing shows outside the
    // outline, in the flares or below the corners, at any size it passes through.
    Item {
        id: walls

        objectName: "contentClip"
        x: outline.contentRect.x
        y: outline.contentRect.y
        width: outline.contentRect.width
        height: outline.contentRect.height
        clip: true
        opacity: outline.opacity

        PeekContent {
            objectName: "peek"
            x: (root.width - width) / 2 - walls.x
            y: root.metrics.topInset - walls.y
            width: 230
            height: 34
            clipboard: root.clipboard
            opacity: Math.max(0, Math.min(1, root.peekOpacity))
            visible: opacity > 0
        }

        Item {
            id: openContent

            objectName: "openContent"
            x: (root.width - width) / 2 - walls.x
            y: root.metrics.topInset - walls.y - 6 * (1 - root.contentProgress)
            width: 780
            height: 318
            transformOrigin: Item.Top
            scale: 0.97 + 0.03 * root.contentProgress
            opacity: Math.max(0, Math.min(1, root.contentProgress))
            visible: opacity > 0 || root.presentation.isShown

            Row {
                id: header

                x: 14
                y: 14
                width: parent.width - 28
                height: 28
                spacing: 8

                Row {
                    id: title

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "doc.on.clipboard"
                        size: 15
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Clipboard")
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }

                SearchField {
                    objectName: "searchField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: header.width - title.width - tools.width - closeButton.width - 3 * header.spacing
                    text: root.clipboard.query
                    onEdited: function(text) { root.clipboard.query = text }
                }

                ShelfTools {
                    id: tools

                    objectName: "shelfTools"
                    anchors.verticalCenter: parent.verticalCenter
                    clipboard: root.clipboard
                    onMade: function(clip) { root.picked(clip) }
                }

                CircleButton {
                    id: closeButton

                    objectName: "closeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    systemImage: "xmark"
                    help: qsTr("Close")
                    onClicked: root.closeRequested()
                }
            }

            ClipboardShelf {
                id: shelf

                objectName: "list"
                x: 14
                y: header.y + header.height + 12
                width: parent.width - 28
                height: parent.height - y - 14
                // Down to the clip of the outline's walls, as the open shelf stands.
                bottomRoom: walls.height - (root.metrics.topInset - walls.y) - y - height
                clipboard: root.clipboard
                isShown: root.presentation.isContentShown
                showsPictures: root.picturesWanted
                onPicked: function(clip) { root.picked(clip) }
            }
        }
    }
}
