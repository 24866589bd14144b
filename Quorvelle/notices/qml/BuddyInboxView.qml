import QtQuick
import Quorvelle.Dock
import Quorvelle.Notices

// The content of Buddy's inbox popover: the center's notes and digest in the inbox layout, whose
// buttons and question go back to the center. It decides nothing: the center says what shows and
// what an action does.
Item {
    id: root

    required property BuddyNoticeCenter center
    required property Presentation presentation

    readonly property Item inputItem: layout.inputItem
    readonly property real shapeRadius: layout.shapeRadius

    width: 380
    height: 430
    focus: true

    BuddyInboxLayout {
        id: layout

        anchors.fill: parent
        focus: true
        notices: root.center.recent
        digest: root.center.digest
        digestSince: root.center.digestSince
        presentation: root.presentation
        onPerform: (noticeID, index) => root.center.performAction(noticeID, index)
        onClear: root.center.clearAll()
        onAsk: question => root.center.ask(question)
    }
}
