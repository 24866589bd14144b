pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The password panel: the length of the passwords the password tile makes, as chips, and a button
// that copies a new one. The panel opens with the keyboard on that button, so its Return copies;
// Tab goes on to the lengths. The password is never shown and is kept out of the clipboard history.
FocusScope {
    id: root

    required property ToolSettings settings
    // Copies a new password of the stored length and says so; supplied by the settings view.
    required property var copyPassword

    readonly property list<int> lengths: [12, 16, 20, 24, 32]

    implicitWidth: 308
    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: parent.width
        spacing: 12

        Column {
            spacing: 6

            Text {
                text: "Length (characters)"
                color: SystemColors.secondaryText
                font.pixelSize: 11
                font.weight: Font.Medium
            }

            Row {
                spacing: 6

                Repeater {
                    model: root.lengths

                    Chip {
                        required property int modelData

                        objectName: "length-" + modelData
                        title: String(modelData)
                        isSelected: root.settings.passwordLength === modelData
                        onClicked: root.settings.passwordLength = modelData
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: "Letters, digits and symbols, without look-alikes such as l, I, O, 0 and 1. "
                  + "Quorvelle keeps copied passwords out of its clipboard history."
            color: SystemColors.secondaryText
            font.pixelSize: 10
            wrapMode: Text.Wrap
        }

        Item {
            width: parent.width
            height: copyButton.height

            ProminentButton {
                id: copyButton

                objectName: "copyPassword"
                anchors.right: parent.right
                focus: true
                text: "Copy New Password"
                onClicked: root.copyPassword()
            }
        }
    }
}
