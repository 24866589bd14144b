import QtQuick
import Quorvelle.Dock
import Quorvelle.Notices

// The content of Buddy's speech-bubble popover: the center's bubble notice in the bubble, or
// nothing before the first one. It decides nothing: the center says what shows and what an
// action does.
Item {
    id: root

    required property BuddyNoticeCenter center
    required property Presentation presentation

    readonly property bool hasNotice: center.bubble.id !== undefined
    readonly property Item inputItem: layout.item ? layout.item.inputItem : null
    readonly property Item shapeItem: layout.item ? layout.item.shapeItem : null
    readonly property real shapeRadius: layout.item ? layout.item.shapeRadius : 0
    readonly property var shapeParts: layout.item ? layout.item.shapeParts : []

    width: 340
    height: 170
    // Keys reach the bubble once a click has given the popover the keyboard.
    focus: true

    Loader {
        id: layout

        anchors.fill: parent
        active: root.hasNotice
        focus: true
        sourceComponent: BuddyBubbleLayout {
            // The notice the buttons act on is the one this layout was built with.
            readonly property string noticeID: notice.id ?? ""

            notice: root.center.bubble
            more: root.center.bubbleMore
            tailX: root.center.tailX
            presentation: root.presentation
            onPerform: index => root.center.performAction(noticeID, index)
            onClose: root.center.dismissBubble()
            onHoveredChanged: root.center.isPointerOnBubble = hovered
            Component.onDestruction: root.center.isPointerOnBubble = false
        }
    }
}
