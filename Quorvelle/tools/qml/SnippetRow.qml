import QtQuick
import Quorvelle.Dock.Kit

// One saved snippet in the snippets panel: its first two lines and, under the pointer, a delete
// button. A click anywhere on the row copies it; its context menu copies or deletes it.
Item {
    id: root

    required property string text
    // The text cut to what the row can lay out; `text` is what a copy takes.
    required property string shownText
    signal copyRequested()
    signal deleteRequested()

    readonly property bool isHovered: hover.hovered

    implicitHeight: Math.max(36, label.implicitHeight + 16)

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, root.isHovered ? 0.1 : 0.05)
    }

    HoverHandler {
        id: hover
    }

    ButtonBase {
        id: area

        objectName: "copyButton"
        anchors.fill: parent
        accessibleName: root.shownText
        Accessible.description: "Click to copy"
        hasMenu: true
        onClicked: root.copyRequested()
        onMenuRequested: (x, y) => menu.popup(x, y)
    }

    PanelToolTip {
        shown: root.isHovered && !deleteButton.hovered && !menu.visible
        text: "Click to copy"
    }

    Text {
        id: label

        objectName: "snippetText"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 20 - 20 - 4
        text: root.shownText
        color: "white"
        font.pixelSize: 12
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    ButtonBase {
        id: deleteButton

        objectName: "deleteButton"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        accessibleName: "Delete"
        // It shows only under the pointer, so a list of snippets reads as a list of texts; a screen
        // reader still finds it.
        opacity: root.isHovered ? 1 : 0
        onClicked: root.deleteRequested()

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.1)

            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: 9
                color: "white"
            }
        }

        PanelToolTip {
            shown: deleteButton.hovered
            text: "Delete"
        }
    }

    PanelMenu {
        id: menu

        objectName: "snippetMenu"

        PanelMenuItem {
            text: qsTr("Copy")
            onTriggered: root.copyRequested()
        }
        PanelMenuItem {
            text: qsTr("Delete")
            onTriggered: root.deleteRequested()
        }
    }
}
