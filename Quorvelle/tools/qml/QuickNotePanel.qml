import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// The quick note's panel: the whole note in an editor, every keystroke going straight into the
// note, which saves itself. The caret is in the editor as soon as the panel shows.
FocusScope {
    id: root

    required property QuickNote note

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    // The caret is in the editor as soon as the panel shows, through the scroll view around it, and
    // after the note's last character: what is typed next goes on from there.
    Component.onCompleted: {
        editor.cursorPosition = editor.length;
        editor.forceActiveFocus();
    }
    // What was typed in the last half second is not left waiting when the panel goes.
    Component.onDestruction: root.note.flush()
    Window.onVisibilityChanged: if (Window.visibility === Window.Hidden) root.note.flush()

    Column {
        id: column

        width: parent.width
        spacing: 8

        Rectangle {
            width: parent.width
            height: 220
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.05)

            ScrollView {
                anchors.fill: parent
                ScrollBar.vertical: PanelScrollBar {}

                TextArea {
                    id: editor

                    // Never asks the clipboard on the main thread (see PasteGuard).
                    PasteGuard.enabled: true
                    // No more than the note file may hold.
                    PasteGuard.limit: root.note.maxFileBytes
                    PasteGuard.limitInUtf8: true

                    objectName: "editor"
                    focus: true
                    padding: 8
                    background: null
                    // At words, unless the note holds a run too long to wrap so (see PasteGuard).
                    wrapMode: PasteGuard.wrapsAnywhere ? TextEdit.WrapAnywhere : TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: "white"
                    selectionColor: PanelStyle.selection
                    font.pixelSize: 13
                    text: root.note.text
                    // Only the user's edits are written back: the note's own changes come in
                    // through the binding.
                    onTextChanged: if (text !== root.note.text) root.note.text = text
                }
            }
        }

        Text {
            objectName: "pasteNotice"
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            text: editor.PasteGuard.notice
            color: SystemColors.orange
            font.pixelSize: 10
            wrapMode: Text.Wrap
        }

        Text {
            width: parent.width
            objectName: "saveState"
            // The reason is the system's error text, which names the user's file.
            textFormat: Text.PlainText
            text: root.note.saveFailure
                  ? "Not saved: " + root.note.saveFailure + ". The text stays here and is saved once it can be."
                  : "Saved on this computer as you type. The first line shows in the bar."
            color: root.note.saveFailure ? SystemColors.orange : SystemColors.secondaryText
            font.pixelSize: 10
            wrapMode: Text.Wrap
        }
    }
}
