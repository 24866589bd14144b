import QtQuick
import QtQuick.Controls.Basic as Controls
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// Questions about the picked item: its name with "Show", its size and age, a field whose Return
// or send button asks the model, and the answer under a badge that says who wrote it. The
// question, the answer and the answering flag are the model's, so they outlive the card.
Rectangle {
    id: root

    required property DiskDoctor doctor
    // The model's `picked` map; the host shows the card only while an item is picked.
    readonly property var item: doctor.picked ?? ({})
    readonly property bool hasAnswer: doctor.answer !== undefined && doctor.answer !== null

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.06)

    Column {
        id: column

        x: 12
        y: 12
        width: root.width - 24
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(name.implicitHeight, show.visible ? show.implicitHeight : 0)

            Text {
                id: name

                objectName: "itemName"
                anchors.left: parent.left
                anchors.right: show.visible ? show.left : parent.right
                anchors.rightMargin: show.visible ? 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.item.name ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font.pixelSize: 13 // 12.5, to the nearest whole pixel
                font.weight: Font.DemiBold
                color: PanelStyle.text
            }

            SmallButton {
                id: show

                objectName: "show"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.item.canShow === true
                title: "Show"
                systemImage: "magnifyingglass"
                onClicked: root.doctor.reveal(root.item.path)
            }
        }

        Text {
            objectName: "facts"
            width: parent.width
            text: root.item.changed ? qsTr("%1 · changed %2").arg(TileFigures.byteCount(root.item.size ?? 0)).arg(root.item.changed)
                                     : TileFigures.byteCount(root.item.size ?? 0)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11 // 10.5, to the nearest whole pixel
            color: SystemColors.secondaryText
        }

        Rectangle {
            width: parent.width
            height: 32
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.08)

            FocusRing {
                cornerRadius: 16
                shown: field.activeFocus
            }

            Controls.TextField {
                id: field

                // Never asks the clipboard on the main thread (see PasteGuard).
                PasteGuard.enabled: true

                objectName: "question"
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: send.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                background: null
                padding: 0
                font.pixelSize: 12
                color: PanelStyle.text
                placeholderText: "Ask about this item…"
                placeholderTextColor: PanelStyle.placeholder
                selectionColor: PanelStyle.selection
                selectedTextColor: "white"
                text: root.doctor.question
                onTextEdited: root.doctor.question = text
                onAccepted: root.doctor.ask()
            }

            PressStyle {
                id: send

                objectName: "send"
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                pressed: sendArea.pressed
                pressScale: 0.9
                cornerRadius: 11

                Symbol {
                    id: sendSymbol

                    objectName: "sendSymbol"
                    width: 22
                    height: 22
                    name: root.doctor.isAnswering ? "ellipsis.circle.fill" : "arrow.up.circle.fill"
                    size: 18
                    color: SystemColors.blue

                    // A pulse while the model answers.
                    SequentialAnimation on opacity {
                        running: root.doctor.isAnswering
                        loops: Animation.Infinite
                        alwaysRunToEnd: true
                        NumberAnimation { to: 0.35; duration: 500; easing.type: Easing.InOutSine }
                        NumberAnimation { to: 1; duration: 500; easing.type: Easing.InOutSine }
                    }
                }

                ButtonBase {
                    id: sendArea

                    accessibleName: "Ask Buddy"
                    width: 22
                    height: 22
                    hoverEnabled: true
                    // Clickable while an answer is coming; the model ignores a second question.
                    onClicked: root.doctor.ask()

                    PanelToolTip {
                        shown: sendArea.hovered
                        text: "Ask Buddy. Empty asks: is it safe to delete?"
                    }
                }
            }
        }

        Item {
            id: answerRow

            objectName: "answerRow"
            width: parent.width
            height: visible ? Math.max(22, answerText.implicitHeight) : 0
            visible: root.hasAnswer
            opacity: 0
            transform: Translate { id: answerSlide; y: 4 }

            onVisibleChanged: if (visible) answerEnter.restart()
            Component.onCompleted: if (visible) answerEnter.restart()

            ParallelAnimation {
                id: answerEnter

                NumberAnimation { target: answerRow; property: "opacity"; from: 0; to: 1; duration: 200 }
                SpringAnimation {
                    target: answerSlide
                    property: "y"
                    from: 4
                    to: 0
                    spring: Motion.content.spring
                    damping: Motion.content.damping
                    epsilon: Motion.content.epsilon
                }
            }

            BuddyBadge {
                id: answerBadge

                objectName: "answerBadge"
                size: 22
                symbol: root.doctor.answerIsAI ? "apple.intelligence" : "face.smiling"
            }

            TextEdit {
                id: answerText

                objectName: "answer"
                anchors.left: answerBadge.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                text: root.hasAnswer ? root.doctor.answer : ""
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                font.pixelSize: 12 // 11.5, to the nearest whole pixel
                color: PanelStyle.text
                selectionColor: PanelStyle.selection
                selectedTextColor: "white"
            }
        }
    }
}
