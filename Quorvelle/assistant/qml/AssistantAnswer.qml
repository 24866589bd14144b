import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Assistant

// One answer's bubble: the text, selectable, and a button that copies it. The check mark stays on
// an answer once it was copied.
Item {
    id: root

    required property string text
    required property Assistant assistant
    property bool copied: false

    implicitHeight: bubble.height

    function copy() {
        root.assistant.copyAnswer(root.text);
        root.copied = true;
    }

    Rectangle {
        id: bubble

        width: root.width - 48
        height: row.implicitHeight + 18
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.07)

        RowLayout {
            id: row

            x: 12
            y: 9
            width: parent.width - 24
            spacing: 8

            TextEdit {
                objectName: "answerText"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: root.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: "white"
                selectionColor: PanelStyle.selection
                font.pixelSize: 13
            }

            PressStyle {
                objectName: "copyButton"
                Layout.alignment: Qt.AlignTop
                // Sized by its symbol, not by its children: the click area reaches past it.
                implicitWidth: 14
                implicitHeight: 14
                pressed: copyArea.pressed
                pressScale: 0.9

                Symbol {
                    anchors.centerIn: parent
                    name: root.copied ? "checkmark" : "doc.on.doc"
                    size: 11
                    color: root.copied ? SystemColors.green : PanelStyle.placeholder
                }

                ButtonBase {
                    id: copyArea

                    anchors.fill: parent
                    accessibleName: "Copy the answer"
                    activeFocusOnTab: true
                    anchors.margins: -4
                    hoverEnabled: true
                    onClicked: root.copy()
                }

                PanelToolTip {
                    shown: copyArea.hovered
                    text: "Copy the answer"
                }
            }
        }
    }
}
