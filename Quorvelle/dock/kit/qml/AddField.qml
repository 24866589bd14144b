import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit

// The entry field below an editable list: a borderless text field and an "Add" button on a faint
// capsule. Return in the field always asks to add, even while the button is disabled; the owner's
// add trims, checks and clears the text. The field has the keyboard as soon as its panel shows, so
// nothing typed right away is lost.
//     AddField { width: parent.width; placeholder: "New habit"; isDisabled: store.isFull; onAdd: store.add(text) }
Item {
    id: root

    property string placeholder
    property alias text: field.text
    // Set by the owner when nothing may be added (a list at its limit).
    property bool isDisabled: false
    readonly property bool canAdd: !isDisabled && text.replace(/^[ \t]+|[ \t]+$/g, "") !== ""
    readonly property Item input: field

    signal add()

    implicitWidth: 200
    implicitHeight: 32
    // After the popover placed the panel, so the focus reaches the field through every scope.
    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.08)

        FocusRing {
            cornerRadius: height / 2
            shown: field.activeFocus
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 6

        TextInput {
            id: field

            // Never asks the clipboard on the main thread (see PasteGuard).
            PasteGuard.enabled: true

            objectName: "field"
            // In the Tab order both ways, and Ctrl+Tab leaves it as Tab does.
            activeFocusOnTab: true
            TabFocus.leavesField: true
            // A screen reader hears the field by what it is for, as its placeholder says.
            Accessible.role: Accessible.EditableText
            Accessible.name: root.placeholder
            Layout.fillWidth: true
            color: "white"
            font.pixelSize: 12
            clip: true
            selectByMouse: true
            onAccepted: root.add()

            Text {
                // The field itself carries it as its name.
                Accessible.ignored: true
                visible: field.text === ""
                text: root.placeholder
                textFormat: Text.PlainText
                color: PanelStyle.placeholder
                font: field.font
            }
        }

        ButtonBase {
            objectName: "addButton"
            Layout.preferredWidth: addLabel.implicitWidth + 20
            Layout.preferredHeight: 24
            enabled: root.canAdd
            opacity: enabled ? 1 : 0.4
            hoverEnabled: false
            accessibleName: "Add"
            activeFocusOnTab: true
            onClicked: root.add()

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.14)
            }

            Text {
                id: addLabel

                // The button itself carries the text for a screen reader.
                Accessible.ignored: true

                anchors.centerIn: parent
                text: "Add"
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
    }
}
