pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvelle.Dock.Kit
import Quorvelle.Clipboard

// The tools of the shelf's header: a snippet typed by hand, a colour picked from the screen, the
// desktop's screenshot tool, and the clear menu. A clip a tool makes is reported through `made`.
Row {
    id: root

    required property var clipboard
    property bool isWriting: false
    property string snippet
    signal made(var clip)

    readonly property bool canSave: snippet.trim().length > 0

    function saveSnippet() {
        if (!root.canSave)
            return;
        const clip = root.clipboard.copyText(root.snippet);
        root.snippet = "";
        root.isWriting = false;
        if (clip)
            root.made(clip);
    }

    spacing: 6

    Connections {
        target: root.clipboard
        function onColorPicked(clip) {
            root.made(clip);
        }
    }

    CircleButton {
        id: snippetButton

        objectName: "snippetButton"
        systemImage: "square.and.pencil"
        help: qsTr("New snippet")
        onClicked: root.isWriting = true

        Popup {
            id: editor

            objectName: "snippetEditor"
            y: snippetButton.height + 8
            x: (snippetButton.width - width) / 2
            visible: root.isWriting
            padding: 12
            closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
            // Closed, the keyboard goes back to the button that opened it.
            onClosed: {
                root.isWriting = false;
                if (snippetText.activeFocus || !snippetButton.Window.activeFocusItem
                    || snippetButton.Window.activeFocusItem === snippetButton.Window.contentItem)
                    snippetButton.forceActiveFocus(Qt.PopupFocusReason);
            }
            onOpened: snippetText.forceActiveFocus()
            background: Rectangle {
                radius: 12
                color: Qt.rgba(0.16, 0.16, 0.17, 1)
                border.color: Qt.rgba(1, 1, 1, 0.1)
            }

            Column {
                spacing: 8

                Rectangle {
                    width: 280
                    height: 110
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.06)

                    FocusRing {
                        cornerRadius: 8
                        shown: snippetText.activeFocus
                    }

                    ScrollView {
                        anchors.fill: parent
                        anchors.margins: 6

                        TextArea {
                            id: snippetText

                            // Never asks the clipboard on the main thread (see PasteGuard).
                            PasteGuard.enabled: true
                            // An editor this small laying out megabytes would hold the shelf for
                            // seconds; Qt's own bound for its one-line fields.
                            PasteGuard.limit: 32767

                            objectName: "snippetText"
                            // Tab types a tab in a snippet; Ctrl+Tab leaves it for Save and Copy.
                            Accessible.name: qsTr("New snippet")
                            text: root.snippet
                            onTextChanged: if (text !== root.snippet) root.snippet = text
                            color: "white"
                            font.pixelSize: 13
                            wrapMode: TextEdit.Wrap
                            background: null
                            padding: 0
                            Keys.onPressed: function(event) {
                                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                        && (event.modifiers & Qt.ControlModifier)) {
                                    root.saveSnippet();
                                    event.accepted = true;
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "snippetNotice"
                    width: 280
                    visible: text.length > 0
                    textFormat: Text.PlainText
                    text: snippetText.PasteGuard.notice
                    color: SystemColors.orange
                    font.pixelSize: 10
                    wrapMode: Text.Wrap
                }
                ProminentButton {
                    objectName: "saveSnippetButton"
                    anchors.right: parent.right
                    text: qsTr("Save and Copy")
                    enabled: root.canSave
                    onClicked: root.saveSnippet()
                }
            }
        }
    }

    CircleButton {
        objectName: "colorButton"
        // Only where the desktop offers a colour picker.
        visible: root.clipboard.canPickColor
        systemImage: "eyedropper"
        help: qsTr("Pick a color from the screen")
        onClicked: root.clipboard.pickColor()
    }

    CircleButton {
        objectName: "screenshotButton"
        systemImage: "camera.viewfinder"
        help: qsTr("Screenshot. Copied screenshots appear here.")
        onClicked: root.clipboard.openScreenshot()
    }

    ClearMenu {
        clipboard: root.clipboard
    }
}
