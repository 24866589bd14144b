pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Buddy
import Quorvelle.Assistant

// The Ask Buddy card: a header, a notice while the language model cannot be used, the conversation
// (or the empty state), and the suggestion chips with the question field. Everything it shows is
// the assistant's; it hands questions and the start-over back to it.
Item {
    id: root

    required property Assistant assistant
    required property Buddy buddy
    required property Presentation presentation

    readonly property Item inputItem: card
    readonly property real shapeRadius: cardBackground.radius
    readonly property bool hasTurns: assistant.turns.count > 0
    readonly property bool canSend: assistant.prompt.length > 0 && !assistant.isResponding

    implicitWidth: 560
    implicitHeight: 420

    function submit() {
        root.assistant.sendPrompt();
    }

    Component.onCompleted: field.forceActiveFocus()

    Connections {
        target: root.presentation

        function onIsShownChanged() {
            if (root.presentation.isShown)
                field.forceActiveFocus();
            else
                field.focus = false;
        }
    }

    Keys.onEscapePressed: root.presentation.requestDismiss()

    // One group's entrance: 8 lower and transparent until the content shows, then in with the
    // content spring after `delay` ms; out with a short ease-out.
    component Entrance: Item {
        id: entrance

        property int delay: 0
        readonly property bool shown: root.presentation.isContentShown

        opacity: shown ? 1 : 0
        transform: Translate {
            y: entrance.shown ? 0 : 8

            Behavior on y {
                SequentialAnimation {
                    PauseAnimation { duration: entrance.shown ? entrance.delay : 0 }
                    SpringAnimation {
                        spring: Motion.content.spring
                        damping: Motion.content.damping
                        epsilon: Motion.content.epsilon
                    }
                }
            }
        }

        Behavior on opacity {
            SequentialAnimation {
                PauseAnimation { duration: entrance.shown ? entrance.delay : 0 }
                NumberAnimation {
                    duration: entrance.shown ? 360 : Motion.contentFadeOut
                    easing.type: Easing.OutCubic
                }
            }
        }
    }

    Item {
        id: card

        objectName: "panel"
        width: 560
        height: 420
        transformOrigin: Item.Bottom
        scale: root.presentation.isShown ? 1 : 0.96
        opacity: root.presentation.isShown ? 1 : 0
        transform: Translate { y: root.presentation.isShown ? 0 : 14 }

        Rectangle {
            id: cardBackground

            anchors.fill: parent
            radius: 22
            color: Qt.rgba(0.06, 0.06, 0.06, 1)
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            Entrance {
                delay: 0
                Layout.fillWidth: true
                Layout.preferredHeight: 28

                RowLayout {
                    anchors.fill: parent
                    spacing: 10

                    GradientSymbol {
                        objectName: "headerSymbol"
                        name: "apple.intelligence"
                        size: 16
                    }

                    Text {
                        text: "Ask Buddy"
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }

                    Item { Layout.fillWidth: true }

                    CircleButton {
                        objectName: "newConversationButton"
                        systemImage: "square.and.pencil"
                        help: "New conversation"
                        visible: opacity > 0
                        opacity: root.hasTurns ? 1 : 0
                        scale: root.hasTurns ? 1 : 0.8
                        onClicked: root.assistant.startOver()

                        Behavior on opacity { NumberAnimation { duration: 200 } }
                        Behavior on scale { NumberAnimation { duration: 200 } }
                    }

                    CircleButton {
                        objectName: "closeButton"
                        systemImage: "xmark"
                        help: "Close"
                        onClicked: root.presentation.requestDismiss()
                    }
                }
            }

            Rectangle {
                objectName: "notice"
                visible: root.assistant.unavailableReason.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(noticeText.implicitHeight, settingsButton.visible ? 22 : 0) + 14
                radius: 10
                color: Qt.rgba(1, 0.62, 0.04, 0.1)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    anchors.topMargin: 7
                    anchors.bottomMargin: 7
                    spacing: 8

                    Symbol {
                        name: "exclamationmark.triangle"
                        size: 12
                        color: SystemColors.orange
                    }

                    Text {
                        id: noticeText

                        objectName: "noticeText"
                        Layout.fillWidth: true
                        text: root.assistant.unavailableReason + " Simple commands still work."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: SystemColors.orange
                        font.pixelSize: 12
                    }

                    Item { Layout.minimumWidth: 4 }

                    ButtonBase {
                        id: settingsButton

                        objectName: "openSettingsButton"
                        visible: root.assistant.canFixInSettings
                        implicitWidth: settingsLabel.implicitWidth + 16
                        implicitHeight: 22
                        accessibleName: settingsLabel.text
                        activeFocusOnTab: true
                        onClicked: root.assistant.openSettings()

                        Rectangle {
                            anchors.fill: parent
                            radius: 5
                            color: settingsButton.pressed ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(1, 1, 1, 0.16)
                        }

                        Text {
                            id: settingsLabel

                            // The button itself carries the text for a screen reader.
                            Accessible.ignored: true
                            anchors.centerIn: parent
                            text: "Open Settings…"
                            color: "white"
                            font.pixelSize: 11
                        }
                    }
                }
            }

            Entrance {
                delay: 18
                Layout.fillWidth: true
                Layout.fillHeight: true

                AssistantEmptyState {
                    objectName: "emptyState"
                    anchors.fill: parent
                    visible: !root.hasTurns
                    onSend: text => root.assistant.sendText(text)
                }

                AssistantThread {
                    objectName: "thread"
                    anchors.fill: parent
                    visible: root.hasTurns
                    assistant: root.assistant
                }
            }

            Entrance {
                delay: 36
                Layout.fillWidth: true
                Layout.preferredHeight: inputColumn.implicitHeight

                ColumnLayout {
                    id: inputColumn

                    anchors.fill: parent
                    spacing: 8

                    AssistantSuggestionRow {
                        objectName: "chips"
                        visible: root.hasTurns
                        Layout.fillWidth: true
                        onSend: text => root.assistant.sendText(text)
                    }

                    Rectangle {
                        objectName: "inputRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 42
                        radius: 21
                        color: Qt.rgba(1, 1, 1, 0.08)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.18 : 0.06)

                        FocusRing {
                            cornerRadius: 21
                            shown: field.activeFocus
                        }

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 8
                            spacing: 8

                            TextField {
                                id: field

                                // Never asks the clipboard on the main thread (see PasteGuard).
                                PasteGuard.enabled: true
                                // Ctrl+Tab leaves too, as in every field of ours.
                                TabFocus.leavesField: true

                                objectName: "field"
                                Accessible.name: "Ask Buddy"
                                Layout.fillWidth: true
                                placeholderText: "Ask Buddy…"
                                placeholderTextColor: PanelStyle.placeholder
                                text: root.assistant.prompt
                                color: "white"
                                selectionColor: PanelStyle.selection
                                selectedTextColor: "white"
                                font.pixelSize: 13
                                background: null
                                leftPadding: 0
                                rightPadding: 0
                                onTextEdited: root.assistant.prompt = text
                                onAccepted: root.submit()
                                Keys.onEscapePressed: root.presentation.requestDismiss()
                            }

                            ButtonBase {
                                id: sendButton

                                objectName: "sendButton"
                                implicitWidth: 24
                                implicitHeight: 24
                                enabled: root.canSend
                                accessibleName: "Send"
                                activeFocusOnTab: true
                                focusRingRadius: 12
                                onClicked: root.submit()

                                PressStyle {
                                    anchors.fill: parent
                                    // Sized by the button: its centred symbol does not measure it.
                                    implicitWidth: 0
                                    implicitHeight: 0
                                    pressed: sendButton.pressed
                                    pressScale: 0.9

                                    Symbol {
                                        anchors.centerIn: parent
                                        name: "arrow.up.circle.fill"
                                        size: 22
                                        color: root.canSend ? SystemColors.blue : Qt.rgba(1, 1, 1, 0.25)
                                    }
                                }

                                PanelToolTip {
                                    shown: sendButton.hovered
                                    text: "Send (Return)"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
