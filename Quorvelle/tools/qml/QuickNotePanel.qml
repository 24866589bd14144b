import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// The quick note's panel: the note in an editor, every keystroke going straight into the note, which
// saves itself. The caret is in the editor as soon as the panel shows. A long note is edited a part
// at a time (see TextPages), with a row to move between its parts.
FocusScope {
    id: root

    required property QuickNote note

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    // The caret is in the editor as soon as the panel shows, through the scroll view around it, and
    // after the note's last character: what is typed next goes on from there.
    Component.onCompleted: {
        pages.page = pages.pageCount - 1;
        editor.cursorPosition = editor.length;
        editor.forceActiveFocus();
    }
    // What was typed in the last half second is not left waiting when the panel goes.
    Component.onDestruction: root.note.flush()
    Window.onVisibilityChanged: if (Window.visibility === Window.Hidden) root.note.flush()

    function onlyModifiers(event) {
        return (event.key >= Qt.Key_Shift && event.key <= Qt.Key_ScrollLock) || event.key === Qt.Key_AltGr
            || event.key === Qt.Key_Super_L || event.key === Qt.Key_Super_R || event.key === Qt.Key_Hyper_L
            || event.key === Qt.Key_Hyper_R || event.key === Qt.Key_unknown;
    }

    function showPart(page) {
        pages.page = page;
        editor.cursorPosition = 0;
    }

    TextPages {
        id: pages

        text: root.note.text
        limit: root.note.maxFileBytes
        onEdited: if (pages.text !== root.note.text) root.note.text = pages.text
        onPlaceCursor: position => editor.cursorPosition = position
    }

    Column {
        id: column

        width: parent.width
        spacing: 8

        Rectangle {
            width: parent.width
            // The row of parts and the paste's notice take their room from the editor: the panel
            // keeps its height.
            height: 220 - (parts.visible ? parts.height + column.spacing : 0)
                    - (pasteNotice.visible ? pasteNotice.height + column.spacing : 0)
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
                    PasteGuard.pages: pages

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
                    text: pages.pageText
                    // Only the user's edits are written back: the note's own changes come in
                    // through the binding.
                    onTextChanged: pages.editPage(text)
                    // A click chooses within the part shown.
                    onPressed: pages.allSelected = false
                    Keys.onPressed: function(event) {
                        // The note's own history, over all its parts: the editor's ends whenever
                        // it is given another part.
                        const control = event.modifiers & Qt.ControlModifier;
                        if (event.matches(StandardKey.Undo)) {
                            pages.undo();
                        } else if (event.matches(StandardKey.Redo) || (control && event.key === Qt.Key_Y)
                                   || (control && (event.modifiers & Qt.ShiftModifier) && event.key === Qt.Key_Z)) {
                            pages.redo();
                        } else if (pages.pageCount < 2) {
                            return;
                        } else if (event.matches(StandardKey.SelectAll)) {
                            editor.selectAll();
                            pages.allSelected = true;
                        } else if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_PageUp) {
                            if (pages.page > 0)
                                root.showPart(pages.page - 1);
                        } else if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_PageDown) {
                            if (pages.page + 1 < pages.pageCount)
                                root.showPart(pages.page + 1);
                        } else if (!pages.allSelected || root.onlyModifiers(event)) {
                            // A modifier pressed on its way to a shortcut keeps the whole note chosen.
                            return;
                        } else if (event.matches(StandardKey.Copy)) {
                            pages.copyAll();
                        } else if (event.matches(StandardKey.Cut)) {
                            pages.copyAll();
                            pages.replaceAll("");
                        } else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
                            pages.replaceAll("");
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            pages.replaceAll("\n");
                        } else if (event.text.length > 0 && event.text.charCodeAt(0) >= 32 && !control) {
                            // Typed over all of it: the whole note gives way to the key.
                            pages.replaceAll(event.text);
                        } else {
                            // Any other key chooses within the part again.
                            pages.allSelected = false;
                            return;
                        }
                        event.accepted = true;
                    }
                }
            }
        }

        Row {
            id: parts

            objectName: "parts"
            visible: pages.pageCount > 1
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            CircleButton {
                objectName: "previousPart"
                systemImage: "chevron.left"
                help: "Previous part (Ctrl+Page Up)"
                enabled: pages.page > 0
                opacity: enabled ? 1 : 0.4
                onClicked: root.showPart(pages.page - 1)
            }

            Text {
                objectName: "partLabel"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: pages.allSelected ? "All " + pages.pageCount + " parts chosen"
                                        : "Part " + (pages.page + 1) + " of " + pages.pageCount
                color: SystemColors.secondaryText
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            CircleButton {
                objectName: "nextPart"
                systemImage: "chevron.right"
                help: "Next part (Ctrl+Page Down)"
                enabled: pages.page + 1 < pages.pageCount
                opacity: enabled ? 1 : 0.4
                onClicked: root.showPart(pages.page + 1)
            }
        }

        Text {
            id: pasteNotice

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
