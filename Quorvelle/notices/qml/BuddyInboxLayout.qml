pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Agents
import Quorvelle.Notices

// Buddy's notes: a header with the clear and close buttons; the away digest and the recent
// notices, or an empty state; and a field that hands a question to Ask Buddy. Keeps only the
// question being typed; the notes, the digest and what the buttons do come from outside. Always
// dark. Its parts come in one after another once the presentation's content shows.
Item {
    id: root

    // As the notice center publishes them: notices newest first ({id, rule, title, detail,
    // actions, time}), digest entries ({sessionID, desktopID, heading, lines}) and the digest's
    // start as a short time (empty for none).
    required property var notices
    required property var digest
    required property string digestSince
    required property Presentation presentation

    // The question being typed; starts empty each time the inbox opens.
    property alias question: field.text
    readonly property bool fieldFocused: field.activeFocus
    readonly property bool hasNotes: notices.length > 0 || digest.length > 0
    readonly property Item inputItem: card
    readonly property real shapeRadius: cardBackground.radius
    // 0 hidden, 1 shown.
    property real entrance: presentation.isShown ? 1 : 0

    // The action at `index` of the notice with `noticeID` was chosen.
    signal perform(string noticeID, int index)
    signal clear()
    // A question worth sending, already trimmed.
    signal ask(string question)

    function send() {
        const question = BuddyInboxFigures.sentQuestion(field.text);
        if (question.length === 0)
            return;
        field.clear();
        root.ask(question);
    }

    width: 380
    height: 430
    focus: true
    Keys.onEscapePressed: root.presentation.requestDismiss()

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

    Behavior on entrance {
        enabled: Compositing.active

        SpringAnimation {
            spring: Motion.forShown(root.presentation.isShown).spring
            damping: Motion.forShown(root.presentation.isShown).damping
            epsilon: Motion.show.epsilon
        }
    }

    Item {
        id: card

        objectName: "card"
        anchors.fill: parent
        transformOrigin: Item.Bottom
        scale: 0.96 + 0.04 * root.entrance
        opacity: Math.max(0, Math.min(1, root.entrance))
        transform: Translate { y: 14 * (1 - root.entrance) }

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

            ContentEntrance {
                objectName: "header"
                shown: root.presentation.isContentShown
                Layout.fillWidth: true
                Layout.preferredHeight: 28

                RowLayout {
                    anchors.fill: parent
                    spacing: 10

                    Symbol {
                        name: "face.smiling"
                        size: 16
                        font.weight: Font.DemiBold
                    }

                    Text {
                        text: "Buddy's notes"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }

                    Item { Layout.fillWidth: true }

                    CircleButton {
                        objectName: "clearButton"
                        systemImage: "trash"
                        help: "Clear the notes"
                        visible: opacity > 0
                        opacity: root.hasNotes ? 1 : 0
                        scale: root.hasNotes ? 1 : 0.8
                        onClicked: root.clear()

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

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Column {
                    objectName: "emptyState"
                    visible: !root.hasNotes
                    anchors.centerIn: parent
                    width: parent.width - 60
                    spacing: 6

                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "moon.zzz"
                        size: 24
                        color: SystemColors.tertiaryText
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "All quiet"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }

                    Text {
                        width: parent.width
                        text: "Buddy speaks up when an agent needs you, a meeting starts or a limit is near."
                        textFormat: Text.PlainText
                        color: SystemColors.secondaryText
                        font.pixelSize: 12 // 11.5, to the nearest whole pixel
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                }

                Flickable {
                    id: list

                    objectName: "list"
                    visible: root.hasNotes
                    anchors.fill: parent
                    clip: true
                    contentWidth: width
                    contentHeight: rows.height
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: rows

                        width: list.width
                        spacing: 6

                        ContentEntrance {
                            objectName: "digestCard"
                            visible: root.digest.length > 0
                            shown: root.presentation.isContentShown
                            delay: BuddyInboxFigures.digestEntranceDelay
                            width: rows.width
                            height: visible ? digestColumn.height + 20 : 0

                            Rectangle {
                                anchors.fill: parent
                                radius: 14
                                color: Qt.rgba(1, 1, 1, 0.05)
                            }

                            Column {
                                id: digestColumn

                                x: 10
                                y: 10
                                width: parent.width - 20
                                spacing: 8

                                RowLayout {
                                    width: parent.width
                                    spacing: 6

                                    Symbol {
                                        name: "arrow.uturn.backward.circle.fill"
                                        size: 13
                                        color: SystemColors.purple
                                    }

                                    Text {
                                        text: "While you were away"
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font.pixelSize: 13 // 12.5, to the nearest whole pixel
                                        font.weight: Font.DemiBold
                                    }

                                    Item {
                                        Layout.fillWidth: true
                                        Layout.minimumWidth: 6
                                    }

                                    Text {
                                        objectName: "digestSince"
                                        visible: root.digestSince.length > 0
                                        text: "since " + root.digestSince
                                        textFormat: Text.PlainText
                                        color: SystemColors.tertiaryText
                                        font.pixelSize: 11 // 10.5, to the nearest whole pixel
                                    }
                                }

                                Repeater {
                                    model: root.digest

                                    RowLayout {
                                        id: group

                                        required property var modelData

                                        objectName: "digestEntry"
                                        width: digestColumn.width
                                        spacing: 8

                                        AgentIcon {
                                            objectName: "digestIcon"
                                            desktopID: group.modelData.desktopID
                                            kind: group.modelData.kind ?? ""
                                            Layout.preferredWidth: 18
                                            Layout.preferredHeight: 18
                                            Layout.alignment: Qt.AlignTop
                                        }

                                        Column {
                                            Layout.fillWidth: true
                                            Layout.alignment: Qt.AlignTop
                                            spacing: 1

                                            Text {
                                                width: parent.width
                                                text: group.modelData.heading
                                                textFormat: Text.PlainText
                                                color: "white"
                                                font.pixelSize: 12 // 11.5, to the nearest whole pixel
                                                font.weight: Font.DemiBold
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                            }

                                            Repeater {
                                                model: group.modelData.lines

                                                Text {
                                                    required property string modelData

                                                    objectName: "digestLine"
                                                    width: parent.width
                                                    text: modelData
                                                    textFormat: Text.PlainText
                                                    color: SystemColors.secondaryText
                                                    font.pixelSize: 11
                                                    elide: Text.ElideRight
                                                    maximumLineCount: 1
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        Repeater {
                            model: root.notices

                            ContentEntrance {
                                id: row

                                required property var modelData
                                required property int index
                                readonly property var actions: modelData.actions ?? []

                                objectName: "noticeRow" + index
                                shown: root.presentation.isContentShown
                                delay: BuddyInboxFigures.rowEntranceDelay(index)
                                width: rows.width
                                height: rowContent.height + 20

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 14
                                    color: Qt.rgba(1, 1, 1, 0.05)
                                }

                                Row {
                                    id: rowContent

                                    x: 10
                                    y: 10
                                    width: parent.width - 20
                                    spacing: 10

                                    NoticeIcon {
                                        rule: row.modelData.rule ?? ""
                                        size: 28
                                    }

                                    Column {
                                        width: rowContent.width - 28 - rowContent.spacing
                                        spacing: 2

                                        RowLayout {
                                            width: parent.width
                                            spacing: 6

                                            Text {
                                                objectName: "title"
                                                Layout.fillWidth: true
                                                Layout.alignment: Qt.AlignBaseline
                                                text: row.modelData.title ?? ""
                                                textFormat: Text.PlainText
                                                color: "white"
                                                font.pixelSize: 13 // 12.5, to the nearest whole pixel
                                                font.weight: Font.DemiBold
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                            }

                                            Text {
                                                objectName: "time"
                                                Layout.alignment: Qt.AlignBaseline
                                                text: row.modelData.time ?? ""
                                                textFormat: Text.PlainText
                                                color: SystemColors.tertiaryText
                                                font.pixelSize: 11 // 10.5, to the nearest whole pixel
                                            }
                                        }

                                        Text {
                                            objectName: "detail"
                                            width: parent.width
                                            text: row.modelData.detail ?? ""
                                            textFormat: Text.PlainText
                                            color: SystemColors.secondaryText
                                            font.pixelSize: 12 // 11.5, to the nearest whole pixel
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                        }

                                        Item {
                                            visible: row.actions.length > 0
                                            width: parent.width
                                            height: visible ? buttons.height + 4 : 0

                                            NoticeActions {
                                                id: buttons

                                                y: 4
                                                actions: row.actions
                                                onPerform: index => root.perform(row.modelData.id, index)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ContentEntrance {
                objectName: "questionField"
                shown: root.presentation.isContentShown
                delay: BuddyInboxFigures.fieldEntranceDelay
                Layout.fillWidth: true
                Layout.preferredHeight: 42

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.08)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, root.fieldFocused ? 0.18 : 0.06)

                    FocusRing {
                        cornerRadius: height / 2
                        shown: field.activeFocus
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 8
                        spacing: 8

                        GradientSymbol {
                            name: "apple.intelligence"
                            size: 13
                        }

                        TextField {
                            id: field

                            // Never asks the clipboard on the main thread (see PasteGuard).
                            PasteGuard.enabled: true

                            objectName: "field"
                            Layout.fillWidth: true
                            placeholderText: "Ask Buddy…"
                            Accessible.name: "Ask Buddy"
                            placeholderTextColor: PanelStyle.placeholder
                            color: "white"
                            selectionColor: PanelStyle.selection
                            selectedTextColor: "white"
                            font.pixelSize: 13
                            background: null
                            leftPadding: 0
                            rightPadding: 0
                            // A pasted question is sent as it stands, not cut at the field's
                            // usual 32,767 characters; but a field of one line lays out all it
                            // holds at once, and a megabyte held the application for seconds.
                            maximumLength: 131072
                            onAccepted: root.send()
                            Keys.onEscapePressed: root.presentation.requestDismiss()
                        }

                        PressStyle {
                            id: sendButton

                            readonly property bool canSend: BuddyInboxFigures.canSend(field.text)

                            objectName: "sendButton"
                            implicitWidth: 24
                            implicitHeight: 24
                            enabled: canSend
                            pressed: sendArea.pressed
                            pressScale: 0.9

                            Symbol {
                                objectName: "sendSymbol"
                                anchors.centerIn: parent
                                name: "arrow.up.circle.fill"
                                size: 22
                                color: field.text.length === 0 ? Qt.rgba(1, 1, 1, 0.25) : SystemColors.blue
                            }

                            ButtonBase {
                                id: sendArea

                                anchors.fill: parent
                                accessibleName: "Send"
                                hoverEnabled: true
                                enabled: sendButton.canSend
                                onClicked: root.send()

                                PanelToolTip {
                                    shown: sendArea.hovered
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
