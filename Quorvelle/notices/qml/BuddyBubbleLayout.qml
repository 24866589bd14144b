pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Notices

// Buddy's speech bubble: a dark card with the notice's icon, title, detail, action buttons, the
// count of notices waiting and a close button, over a small tail pointing down at Buddy's tile.
// It sits on the popover's bottom edge whatever its height, grows out of it as the popover shows
// and shrinks back into it as it goes; Escape closes it like the close button.
Item {
    id: root

    // The notice as the center publishes it: title, detail, rule and actions.
    required property var notice
    required property int more
    // Where the tail points, in the popover's coordinates; undefined for no tail.
    required property var tailX
    required property Presentation presentation

    // The part that takes clicks, and whether the pointer rests on it.
    readonly property Item inputItem: bubble
    // Where no compositor runs, the card shows with its tail, each cut to its own outline.
    readonly property Item shapeItem: card
    readonly property real shapeRadius: card.radius
    readonly property var shapeParts: [tail]
    readonly property bool hovered: hover.hovered

    signal perform(int index)
    signal close()

    readonly property color surface: Qt.rgba(0.06, 0.06, 0.06, 1)
    readonly property bool hasTail: tailX !== undefined && tailX !== null
    readonly property var actions: notice.actions ?? []
    // 0 hidden, 1 shown.
    property real entrance: presentation.isShown ? 1 : 0

    width: 340
    height: 170
    focus: true
    Keys.onEscapePressed: root.close()

    Behavior on entrance {
        enabled: Compositing.active

        SpringAnimation {
            spring: Motion.forShown(root.presentation.isShown).spring
            damping: Motion.forShown(root.presentation.isShown).damping
            epsilon: Motion.show.epsilon
        }
    }

    Item {
        id: bubble

        objectName: "bubble"
        width: card.width
        height: card.height + tail.height
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        transformOrigin: Item.Bottom
        scale: 0.9 + 0.1 * root.entrance
        opacity: Math.max(0, Math.min(1, root.entrance))
        transform: Translate { y: 10 * (1 - root.entrance) }

        HoverHandler {
            id: hover
        }
        // A click on the card gives it the keyboard, so Escape reaches it; it was shown without.
        TapHandler {
            onTapped: {
                root.Window.window?.requestActivate();
                root.forceActiveFocus();
            }
        }

        // Black at 35 %, blurred by 12 and 6 points down: thin rounded layers whose opacities add
        // up to the blurred edge's fall-off.
        Repeater {
            model: 12

            Rectangle {
                required property int index
                readonly property int spread: 6 - index

                x: -spread
                y: 6 - spread
                width: card.width + 2 * spread
                height: card.height + 2 * spread
                radius: 18 + spread
                color: "black"
                opacity: 0.35 / 12
            }
        }

        Rectangle {
            id: card

            objectName: "card"
            width: 300
            height: content.implicitHeight + 24
            radius: 18
            color: root.surface
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)

            Row {
                id: content

                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10

                NoticeIcon {
                    rule: root.notice.rule ?? ""
                    size: 30
                }

                Column {
                    width: content.width - 30 - 20 - 2 * content.spacing
                    spacing: 3

                    Text {
                        objectName: "title"
                        width: parent.width
                        text: root.notice.title ?? ""
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    Text {
                        objectName: "detail"
                        width: parent.width
                        text: root.notice.detail ?? ""
                        textFormat: Text.PlainText
                        color: SystemColors.secondaryText
                        font.pixelSize: 12 // 11.5, to the nearest whole pixel
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    Item {
                        visible: root.actions.length > 0 || root.more > 0
                        width: parent.width
                        height: visible ? buttons.height + 5 : 0

                        Row {
                            id: buttons

                            y: 5
                            spacing: 8

                            NoticeActions {
                                actions: root.actions
                                onPerform: index => root.perform(index)
                            }

                            Text {
                                objectName: "more"
                                // As high as the buttons, so the count sits on their middle.
                                height: 24
                                verticalAlignment: Text.AlignVCenter
                                visible: root.more > 0
                                text: "+" + root.more + " more"
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.3)
                                font.pixelSize: 11 // 10.5, to the nearest whole pixel
                                font.weight: Font.Medium
                            }
                        }
                    }
                }

                ButtonBase {
                    id: closeButton

                    objectName: "close"
                    width: 20
                    height: 20
                    accessibleName: "Dismiss"
                    onClicked: root.close()

                    PressStyle {
                        anchors.fill: parent
                        pressed: closeButton.pressed
                        pressScale: 0.9
                        cornerRadius: 10

                        Rectangle {
                            width: closeButton.width
                            height: closeButton.height
                            radius: width / 2
                            color: Qt.rgba(1, 1, 1, 0.08)

                            Symbol {
                                anchors.centerIn: parent
                                name: "xmark"
                                size: 9
                                font.weight: Font.Bold
                                color: SystemColors.secondaryText
                            }
                        }
                    }

                    PanelToolTip {
                        shown: closeButton.hovered
                        text: "Dismiss"
                    }
                }
            }
        }

        BuddyBubbleTail {
            id: tail

            objectName: "tail"
            width: 18
            height: 8
            anchors.top: card.bottom
            // Measured from the popover's centre; not kept under the card, so a tile far off
            // centre can put it past the card's edge.
            x: (card.width - width) / 2 + (root.hasTail ? root.tailX - root.width / 2 : 0)
            color: root.surface
            opacity: root.hasTail ? 1 : 0
        }
    }
}
