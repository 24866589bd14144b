import QtQuick
import Quorvelle.Assistant

// The conversation: each question at the trailing side, its answer (or the thinking dots while it
// has none) at the leading side, the newest kept in view. Bubbles are made only near the visible part.
ListView {
    id: root

    required property Assistant assistant

    model: assistant.turns
    spacing: 10
    topMargin: 2
    bottomMargin: 2
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: false

    // Whether the newest turn is kept in view as the conversation grows: true until the user
    // scrolls up to read, and again once they are back at the end or ask something new.
    property bool following: true
    property bool positioning: false
    // The turns this view has drawn: a turn past them is new and comes in with its entrance; the
    // turns it was opened with, and turns scrolled back into view, are drawn as they stand.
    property int drawnTurns: 0
    property bool opened: false

    function scrollToLast() {
        if (root.count > 0 && root.following)
            Qt.callLater(root.positionAtEnd);
    }
    function positionAtEnd() {
        if (root.count === 0 || !root.following)
            return;
        root.positioning = true;
        root.positionViewAtEnd();
        // positionViewAtEnd lines the last turn up with the bottom edge and leaves the bottom margin
        // out of view, which is not the end the list's atYEnd (and so the following) reads.
        root.contentY = Math.max(root.contentY, root.originY + root.contentHeight + root.bottomMargin - root.height);
        root.positioning = false;
    }

    Component.onCompleted: {
        root.drawnTurns = Math.max(root.drawnTurns, root.assistant.turns.count);
        root.opened = true;
        scrollToLast();
    }
    onCountChanged: scrollToLast()
    // An answer replacing the dots, a wrapped answer, the chips showing under a new conversation:
    // the end moves after the turn count changed, so the view follows every later change of size.
    onContentHeightChanged: scrollToLast()
    onHeightChanged: scrollToLast()
    // Only the user's own scrolling (a drag, a flick, the wheel) decides whether to follow. It stops
    // the following as it starts, before the content has moved: a follow still queued from the last
    // change of size would otherwise take the thread back to the end and undo it.
    onMovementStarted: {
        if (!root.positioning)
            root.following = false;
    }
    onContentYChanged: {
        if (!root.positioning && root.moving)
            root.following = root.atYEnd;
    }
    onMovementEnded: {
        if (!root.positioning)
            root.following = root.atYEnd;
    }

    Connections {
        target: root.assistant.turns

        // A new question follows the conversation again from the moment it is asked: the list's own
        // count changes only when it lays the turn out, a frame later, after a scroll the user began
        // in between, which must not be undone.
        function onCountChanged() {
            root.drawnTurns = Math.min(root.drawnTurns, root.assistant.turns.count);
            root.following = true;
            root.scrollToLast();
        }
        function onLastAnswerChanged() {
            root.scrollToLast();
        }
    }

    // A new turn's entrance is its own (see the delegate), not the list's add transition: the list
    // places an item it adds with a transition where the turns before it stood at that moment,
    // and a turn asked as the panel opens, before its card is laid out, stayed there, over the
    // first turns.
    remove: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }

    delegate: Item {
        id: turn

        required property string question
        required property string answer
        required property bool hasAnswer
        required property int index
        property real offset: 0

        width: root.width
        height: column.height
        objectName: "turn" + index

        // It fades in while rising 6 into place.
        ParallelAnimation {
            id: entrance

            NumberAnimation { target: turn; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
            NumberAnimation { target: turn; property: "offset"; from: 6; to: 0; duration: 250; easing.type: Easing.OutCubic }
        }

        Component.onCompleted: {
            if (root.opened && turn.index >= root.drawnTurns)
                entrance.start();
            root.drawnTurns = Math.max(root.drawnTurns, turn.index + 1);
        }

        Column {
            id: column

            y: turn.offset
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: questionBubble.height

                Rectangle {
                    id: questionBubble

                    objectName: "question"
                    anchors.right: parent.right
                    width: Math.min(questionText.implicitWidth, parent.width - 24) + 24
                    height: questionText.height + 14
                    radius: 14
                    color: Qt.rgba(0.04, 0.52, 1, 0.85)

                    Text {
                        id: questionText

                        x: 12
                        y: 7
                        width: Math.min(implicitWidth, questionBubble.parent.width - 24)
                        text: turn.question
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font.pixelSize: 13
                    }
                }
            }

            Loader {
                width: parent.width
                sourceComponent: turn.hasAnswer ? answerBubble : dots
            }
        }

        Component {
            id: answerBubble

            AssistantAnswer {
                objectName: "answer"
                text: turn.answer
                assistant: root.assistant
            }
        }

        Component {
            id: dots

            Item {
                implicitHeight: thinking.implicitHeight

                ThinkingDots {
                    id: thinking

                    objectName: "thinking"
                }
            }
        }
    }
}
