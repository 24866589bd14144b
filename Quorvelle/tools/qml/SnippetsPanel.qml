pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The snippets panel: a field that adds a snippet and the saved snippets, newest first, each
// copied by a click. Rows slide in and out as in the other panels' lists.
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

        FocusRing {
            cornerRadius: height / 2
            shown: field.activeFocus
        }

        TextField {
            id: field

            // The new snippet's field has the keyboard as soon as the panel does.
            focus: true
            // Never asks the clipboard on the main thread (see PasteGuard).
            PasteGuard.enabled: true

            objectName: "draft"
            Accessible.name: field.placeholderText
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

    PanelList {
        id: list

        objectName: "snippetList"
        y: draftRow.height + 10
        width: parent.width
        height: parent.height - y
        model: root.snippets

        delegate: SnippetRow {
            id: row

            required property string snippetID

            objectName: "snippet"
            width: ListView.view.width
            onCopyRequested: root.copy(row.text)
            onDeleteRequested: root.snippets.remove(row.snippetID)
        }
    }
}
