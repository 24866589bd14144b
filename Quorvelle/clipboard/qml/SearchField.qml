import QtQuick
import Quorvelle.Dock.Kit

// The shelf's capsule search field. `text` follows its owner (emptied from elsewhere, it empties);
// every keystroke is reported through `edited`.
Item {
    id: root

    property string text
    property string placeholder: "Search"
    signal edited(string text)
    readonly property alias input: input

    implicitWidth: 160
    implicitHeight: input.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.08)

        FocusRing {
            cornerRadius: height / 2
            shown: input.activeFocus
        }
    }

    Symbol {
        id: glass

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 13
        color: Qt.rgba(1, 1, 1, 0.55)
    }

    TextInput {
        id: input

        // Never asks the clipboard on the main thread (see PasteGuard).
        PasteGuard.enabled: true

        objectName: "searchInput"
        // First in the panel's Tab order, before the chips.
        activeFocusOnTab: true
        // A plain TextInput is on the accessibility bus only as a field given a role.
        Accessible.role: Accessible.EditableText
        Accessible.name: root.placeholder
        anchors.left: glass.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: "white"
        selectionColor: Qt.rgba(1, 1, 1, 0.3)
        font.pixelSize: 13
        clip: true
        selectByMouse: true
        onTextEdited: root.edited(text)

        Text {
            // The field itself carries it as its name.
            Accessible.ignored: true
            anchors.fill: parent
            visible: input.text.length === 0
            text: root.placeholder
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.35)
            font: input.font
        }
    }
}
