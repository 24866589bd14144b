import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// The snippets panel: a field that adds a snippet and the saved snippets, newest first, each
// copied by a click. Rows slide in and out with the panels' spring.
FocusScope {
    id: root

    required property SnippetStore snippets
    // Copies a text and says so; supplied by the settings view.
    required property var copy

    // Spaces and tabs only: a draft of them cannot be added with the button.
    readonly property bool canAdd: field.text.replace(/^[ \t]+|[ \t]+$/g, "") !== ""

    // Return adds too, unguarded: the store ignores a blank text, and the field is cleared anyway.
    function add() {
        root.snippets.add(field.text);
        field.clear();
    }

    implicitWidth: 308
    implicitHeight: 306

    Rectangle {
        id: draftRow

        objectName: "draftRow"
        width: parent.width
        height: 32
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.08)

        TextField {
            id: field

            // Never asks the clipboard on the main thread (see PasteGuard).
            PasteGuard.enabled: true

            objectName: "draft"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: addButton.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            background: null
            placeholderText: "New snippet"
            placeholderTextColor: PanelStyle.placeholder
            color: "white"
            selectionColor: PanelStyle.selection
            font.pixelSize: 13
            onAccepted: root.add()
        }

        ProminentButton {
            id: addButton

            objectName: "add"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            height: 24
            text: "Add"
            enabled: root.canAdd
            onClicked: root.add()
        }
    }

    Text {
        objectName: "emptyHint"
        y: draftRow.height + 10 + 4
        width: parent.width
        visible: root.snippets.count === 0
        text: "Save text you paste often: an address, a reply, a command."
        color: SystemColors.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }

    ListView {
        id: list

        objectName: "snippetList"
        y: draftRow.height + 10
        width: parent.width
        height: parent.height - y
        clip: true
        spacing: 5
        model: root.snippets
        boundsBehavior: Flickable.StopAtBounds

        delegate: SnippetRow {
            id: row

            required property string snippetID

            objectName: "snippet"
            width: ListView.view.width
            onCopyRequested: root.copy(row.text)
            onDeleteRequested: root.snippets.remove(row.snippetID)
        }

        add: Transition {
            SpringAnimation { property: "opacity"; from: 0; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
            SpringAnimation { property: "scale"; from: 0.9; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        }
        // A deleted row stays while it fades, where the rows below slide in; it takes no more
        // clicks and goes under them, so a click copies the row under the pointer, never the
        // deleted one (nor, once its data is gone, nothing).
        remove: Transition {
            PropertyAction { property: "enabled"; value: false }
            PropertyAction { property: "z"; value: -1 }
            SpringAnimation { property: "opacity"; to: 0; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        }
        // A row still sliding in when the next one arrives is moved on by this transition: it
        // finishes the fade and growth too, or the row would stay half drawn.
        displaced: Transition {
            SpringAnimation { property: "y"; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
            SpringAnimation { property: "opacity"; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
            SpringAnimation { property: "scale"; to: 1; spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: Motion.snappy.epsilon }
        }
    }
}
