import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Translate

// The translate popover: header, language bar, the input card and the output card. What it shows
// comes from the panel model; the live translator runs behind it in the model.
Item {
    id: root

    required property TranslatePanel panel
    required property Presentation presentation

    readonly property TranslateState state: panel.state
    // The whole card takes the pointer: its header and language bar as much as its editor.
    readonly property Item inputItem: card
    readonly property real shapeRadius: cardBackground.radius
    readonly property color tertiary: PanelStyle.placeholder

    implicitWidth: 480
    implicitHeight: 452

    Keys.onEscapePressed: root.presentation.requestDismiss()

    function takeOver() {
        root.panel.takeOver();
        root.focusFirst();
    }

    // The keyboard goes where the user starts: the text to translate, also while the service does
    // not answer (what is typed then is translated once it does).
    function focusFirst() {
        editor.forceActiveFocus();
    }

    function replaceClipboard() {
        if (root.panel.replaceClipboard())
            root.presentation.requestDismiss();
    }

    Component.onCompleted: if (presentation.isShown) takeOver()

    Connections {
        target: root.presentation

        function onIsShownChanged() {
            if (root.presentation.isShown)
                root.takeOver();
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: root.panel.canCopy
        onActivated: root.replaceClipboard()
    }

    Item {
        id: card

        objectName: "panel"
        width: 480
        height: 452
        transformOrigin: Item.Bottom
        scale: root.presentation.isShown ? 1 : 0.94
        opacity: root.presentation.isShown ? 1 : 0
        transform: Translate { y: root.presentation.isShown ? 0 : 12 }

        Rectangle {
            id: cardBackground

            anchors.fill: parent
            radius: 22
            color: Qt.rgba(0.06, 0.06, 0.06, 1)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            ContentEntrance {
                shown: root.presentation.isContentShown
                delay: 0
                Layout.fillWidth: true
                Layout.preferredHeight: 28

                RowLayout {
                    anchors.fill: parent
                    spacing: 8

                    Symbol {
                        name: "translate"
                        size: 14
                        color: SystemColors.secondaryText
                    }

                    Text {
                        text: "Translate"
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }

                    Item { Layout.fillWidth: true }

                    CircleButton {
                        objectName: "closeButton"
                        systemImage: "xmark"
                        help: "Close"
                        onClicked: root.presentation.requestDismiss()
                    }
                }
            }

            // What became of the service, in the words every web client uses; the editor stays
            // below it with the user's text.
            Text {
                objectName: "serviceNotice"
                visible: text.length > 0
                Layout.fillWidth: true
                text: root.panel.serviceNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: SystemColors.secondaryText
                font.pixelSize: 12
                font.weight: Font.Medium
            }

            ProminentButton {
                id: openSettingsButton

                objectName: "openSettingsButton"
                visible: !root.panel.isAvailable
                text: "Open Settings…"
                help: "Set the translation service's address"
                onClicked: {
                    root.panel.openSettings();
                    root.presentation.requestDismiss();
                }
                // The service came back while this had the keyboard: it goes on to the text.
                onActiveFocusChanged: if (!activeFocus && !visible && root.presentation.isShown) editor.forceActiveFocus()
            }

            ContentEntrance {
                shown: root.presentation.isContentShown
                delay: 18
                Layout.fillWidth: true
                Layout.preferredHeight: 30

                RowLayout {
                    anchors.fill: parent
                    spacing: 8

                    LanguageMenu {
                        objectName: "sourceMenu"
                        Layout.fillWidth: true
                        panel: root.panel
                        title: root.panel.sourceTitle
                        allowsDetect: true
                        onChosen: identifier => root.panel.chooseSource(identifier)
                    }

                    ButtonBase {
                        id: swapButton

                        objectName: "swapButton"
                        activeFocusOnTab: true
                        focusRingRadius: 15
                        implicitWidth: 30
                        implicitHeight: 30
                        enabled: root.panel.canSwap
                        opacity: enabled ? 1 : 0.4
                        accessibleName: "Swap languages"
                        onClicked: root.panel.swap()

                        PressStyle {
                            anchors.fill: parent
                            pressed: swapButton.pressed
                            pressScale: 0.9
                            cornerRadius: 15

                            Rectangle {
                                width: 30
                                height: 30
                                radius: 15
                                color: Qt.rgba(1, 1, 1, 0.08)

                                Symbol {
                                    anchors.centerIn: parent
                                    name: "arrow.left.arrow.right"
                                    size: 12
                                    font.weight: Font.DemiBold
                                }
                            }
                        }

                        PanelToolTip {
                            shown: swapButton.hovered
                            text: "Swap languages"
                        }
                    }

                    LanguageMenu {
                        objectName: "targetMenu"
                        Layout.fillWidth: true
                        panel: root.panel
                        title: root.panel.targetTitle
                        onChosen: identifier => root.panel.chooseTarget(identifier)
                    }
                }
            }

            ContentEntrance {
                shown: root.presentation.isContentShown
                delay: 36
                Layout.fillWidth: true
                Layout.preferredHeight: inputColumn.implicitHeight + 20

                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, editor.activeFocus ? 0.16 : 0.05)

                    FocusRing {
                        cornerRadius: 14
                        shown: editor.activeFocus
                    }
                }

                Column {
                    id: inputColumn

                    x: 10
                    y: 10
                    width: parent.width - 20

                    Item {
                        width: parent.width
                        height: 110

                        Flickable {
                            id: editorScroll

                            anchors.fill: parent
                            contentWidth: width
                            contentHeight: editor.implicitHeight
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            ScrollBar.vertical: PanelScrollBar {}

                            TextArea.flickable: TextArea {
                                id: editor

                                // Never asks the clipboard on the main thread (see PasteGuard).
                                PasteGuard.enabled: true
                                // No more than the service is sent.
                                PasteGuard.limit: root.panel.maxInput
                                // A text to translate holds no tabs: Tab goes on to the buttons.
                                TabFocus.leavesField: true
                                Accessible.name: "Text to translate"

                                objectName: "editor"
                                text: root.state.input
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.Wrap
                                color: "white"
                                selectionColor: PanelStyle.selection
                                selectedTextColor: "white"
                                font.pixelSize: 14
                                padding: 5
                                topPadding: 8
                                background: null
                                onTextChanged: if (text !== root.state.input) root.state.input = text
                                Keys.onEscapePressed: root.presentation.requestDismiss()
                            }
                        }

                        Text {
                            objectName: "placeholder"
                            // The field carries its own name; this only stands in its place.
                            Accessible.ignored: true
                            x: 5
                            y: 8
                            visible: root.state.input.length === 0
                            text: "Type or paste text"
                            color: root.tertiary
                            font.pixelSize: 14
                        }
                    }

                    Text {
                        objectName: "pasteNotice"
                        width: parent.width
                        visible: text.length > 0
                        textFormat: Text.PlainText
                        text: editor.PasteGuard.notice
                        color: SystemColors.orange
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                    }

                    RowLayout {
                        width: parent.width
                        spacing: 10

                        Text {
                            textFormat: Text.PlainText
                            objectName: "count"
                            text: Plural.count(root.panel.characterCount, "character", "characters")
                            color: root.tertiary
                            font.pixelSize: 11
                        }

                        Item { Layout.fillWidth: true }

                        ButtonBase {
                            id: pasteButton

                            objectName: "pasteButton"
                            activeFocusOnTab: true
                            implicitWidth: pasteLook.implicitWidth
                            implicitHeight: pasteLook.implicitHeight
                            accessibleName: "Paste"
                            // Through the editor's guard: cut to what the service is sent, saying so.
                            onClicked: editor.PasteGuard.pasteOver()

                            PressStyle {
                                id: pasteLook

                                anchors.fill: parent
                                pressed: pasteButton.pressed
                                pressScale: 0.9

                                Row {
                                    spacing: 4

                                    Symbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "doc.on.clipboard"
                                        size: 11
                                        color: SystemColors.secondaryText
                                    }

                                    Text {
                                        // The button itself carries the text for a screen reader.
                                        Accessible.ignored: true
                                        text: "Paste"
                                        color: SystemColors.secondaryText
                                        font.pixelSize: 11
                                        font.weight: Font.Medium
                                    }
                                }
                            }
                        }

                        ButtonBase {
                            id: clearButton

                            objectName: "clearButton"
                            activeFocusOnTab: true
                            visible: root.state.input.length > 0
                            implicitWidth: clearLook.implicitWidth
                            implicitHeight: clearLook.implicitHeight
                            accessibleName: "Clear"
                            onClicked: {
                                root.panel.clear();
                                editor.forceActiveFocus();
                            }

                            PressStyle {
                                id: clearLook

                                anchors.fill: parent
                                pressed: clearButton.pressed
                                pressScale: 0.9

                                Symbol {
                                    name: "xmark.circle.fill"
                                    size: 13
                                    color: root.tertiary
                                }
                            }

                            PanelToolTip {
                                shown: clearButton.hovered
                                text: "Clear"
                            }
                        }
                    }
                }
            }

            ContentEntrance {
                shown: root.presentation.isContentShown
                delay: 54
                Layout.fillWidth: true
                Layout.fillHeight: true

                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(0.04, 0.52, 1, 0.08)
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10

                    Item {
                        id: resultArea

                        objectName: "result"
                        readonly property string result: root.panel.result
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        Text {
                            objectName: "sameLanguage"
                            visible: resultArea.result === "same"
                            width: parent.width
                            text: root.panel.sameLanguageText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: SystemColors.secondaryText
                            font.pixelSize: 12
                            font.weight: Font.Medium
                        }

                        Column {
                            objectName: "failure"
                            visible: resultArea.result === "failure"
                            width: parent.width
                            spacing: 10

                            Row {
                                width: parent.width
                                spacing: 6

                                Symbol {
                                    name: "exclamationmark.triangle.fill"
                                    size: 12
                                    color: SystemColors.orange
                                }

                                Text {
                                    width: parent.width - 18
                                    text: root.state.failure ?? ""
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: SystemColors.orange
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                }
                            }

                            // A failure is never the last word: the text is sent again.
                            ProminentButton {
                                objectName: "tryAgainButton"
                                text: "Try Again"
                                onClicked: root.panel.retry()
                            }
                        }

                        Flickable {
                            objectName: "translation"
                            visible: resultArea.result === "translation"
                            anchors.fill: parent
                            contentWidth: width
                            contentHeight: translationText.implicitHeight
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            opacity: root.state.isTranslating ? 0.5 : 1
                            ScrollBar.vertical: PanelScrollBar { policy: ScrollBar.AsNeeded }

                            TextEdit {
                                id: translationText

                                width: parent.width
                                text: root.state.translation ?? ""
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                color: "white"
                                selectionColor: PanelStyle.selection
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                        }

                        Row {
                            objectName: "translating"
                            visible: resultArea.result === "translating"
                            spacing: 8

                            BusyIndicator {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                running: parent.visible
                            }

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Translating…"
                                color: SystemColors.secondaryText
                                font.pixelSize: 12
                                font.weight: Font.Medium
                            }
                        }

                        Text {
                            objectName: "idle"
                            visible: resultArea.result === "idle"
                            text: "The translation appears here."
                            color: root.tertiary
                            font.pixelSize: 13
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Item { Layout.fillWidth: true }

                        ProminentButton {
                            objectName: "copyButton"
                            text: "Copy"
                            enabled: root.panel.canCopy
                            onClicked: root.panel.copy()
                        }

                        ProminentButton {
                            objectName: "replaceButton"
                            text: "Replace Clipboard"
                            help: "Replace Clipboard (Ctrl+Return)"
                            enabled: root.panel.canCopy
                            onClicked: root.replaceClipboard()
                        }
                    }
                }
            }
        }
    }
}
