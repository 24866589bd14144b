import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The quick note's panel: the whole note in one editor, every keystroke going straight into the
// note, which saves itself. The caret is in the editor as soon as the panel shows, after the note's
// last character: what is typed next goes on from there.
FocusScope {
    id: root

    required property QuickNote note

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    Component.onCompleted: {
        editor.loadTextOf(root.note);
        editor.forceActiveFocus();
    }
    // What was typed in the last half second is not left waiting when the panel goes.
    Component.onDestruction: root.note.flush()
    Window.onVisibilityChanged: if (Window.visibility === Window.Hidden) root.note.flush()

    Connections {
        target: root.note

        // The note read at last, or changed by another program: only what differs goes into the
        // editor, as a step Ctrl+Z takes back.
        // The text goes between the note and the editor in C++ (see PlainTextEditor): the editor
        // compares the texts itself, and neither text is handed through the engine.
        function onHasLoadedChanged() { editor.loadTextOf(root.note); }
        function onTextChanged() {
            if (root.note.hasLoaded)
                editor.setTextOf(root.note);
        }
    }

    Column {
        id: column

        width: parent.width
        spacing: 8

        Rectangle {
            width: parent.width
            // The notices take their room from the editor: the panel keeps its height.
            height: 220 - (pasteNotice.visible ? pasteNotice.height + column.spacing : 0)
                    - (noteNotice.visible ? noteNotice.height + column.spacing : 0)
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.05)

            PlainTextEditor {
                id: editor

                // Never asks the clipboard on the main thread (see PasteGuard).
                PasteGuard.enabled: true
                // No more than the note file may hold.
                PasteGuard.limit: root.note.maxFileBytes
                PasteGuard.limitInUtf8: true

                objectName: "editor"
                anchors.fill: parent
                anchors.rightMargin: 4
                focus: true
                padding: 8
                clip: true
                color: "white"
                selectionColor: PanelStyle.selection
                font.pixelSize: 13
                // Only the user's edits are written back: the note's own changes come in above.
                onEdited: editor.writeTextTo(root.note)
                Accessible.role: Accessible.EditableText
                Accessible.name: "Quick Note"
                Accessible.multiLine: true
                Accessible.focusable: true

                Rectangle {
                    objectName: "caret"
                    x: editor.cursorRectangle.x
                    y: editor.cursorRectangle.y
                    width: 1
                    height: editor.cursorRectangle.height
                    color: editor.color
                    visible: editor.activeFocus && y >= 0 && y < editor.height && blink.on

                    // The caret blinks while the editor has the keyboard, and rests still for a moment
                    // after each move.
                    Timer {
                        id: blink

                        property bool on: true

                        interval: 530
                        repeat: true
                        running: editor.activeFocus && root.Window.visibility !== Window.Hidden
                        onTriggered: on = !on
                        onRunningChanged: on = true
                    }
                    Connections {
                        target: editor

                        function onCursorRectangleChanged() {
                            blink.on = true;
                            blink.restart();
                        }
                    }
                }
            }

            PanelScrollBar {
                objectName: "noteScroll"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                orientation: Qt.Vertical
                size: editor.visibleShare
                position: editor.scrollShare
                active: hovered || pressed
                onPositionChanged: if (pressed) editor.scrollShare = position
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
            id: noteNotice

            objectName: "noteNotice"
            width: parent.width
            visible: text.length > 0
            // The note's notice names the user's file.
            textFormat: Text.PlainText
            text: root.note.notice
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
