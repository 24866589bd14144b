import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorvelle.Dock.Kit

// One entry of an editable list (a habit, a to-do, a bookmark): a leading view chosen by the
// owner, the title and an optional second line, and a delete button that shows only while the
// pointer is over the row. The row's context menu deletes too.
//     ListRow { width: parent.width; title: todo.title; leading: Component { CheckButton {} }
//               onDeleteRequested: store.remove(todo.id) }
Item {
    id: root

    property string title
    // A second line; empty for a single-line row.
    property string detail
    // Finished or inactive: struck through and in the secondary colour.
    property bool isDimmed: false
    property Component leading
    readonly property bool isHovered: hover.hovered

    signal deleteRequested()

    implicitWidth: 200
    implicitHeight: Math.max(36, row.implicitHeight + 8)

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, root.isHovered ? 0.10 : 0.05)
    }

    HoverHandler {
        id: hover
    }

    // The whole rounded rectangle answers a right click with the menu.
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    RowLayout {
        id: row

        x: 10
        width: Math.max(0, root.width - 20)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Loader {
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: root.leading
            active: root.leading !== null
            visible: active
        }

        Column {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 1

            Text {
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                font.strikeout: root.isDimmed
                color: root.isDimmed ? SystemColors.secondaryText : "white"
            }

            Text {
                objectName: "detail"
                width: parent.width
                visible: root.detail !== ""
                text: root.detail
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 10
                color: SystemColors.secondaryText
            }
        }

        Item {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Layout.leftMargin: 4

            ButtonBase {
                id: deleteButton

                objectName: "deleteButton"
                accessibleName: "Delete " + root.title
                activeFocusOnTab: true
                anchors.fill: parent
                // Shown to the pointer over the row, and to the keyboard that reached it.
                opacity: root.isHovered || activeFocus ? 1 : 0
                onClicked: root.deleteRequested()

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.1)
                }

                Symbol {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 9
                    color: "white"
                }

                PanelToolTip {
                    // A row deleted under the pointer leaves its window before it goes: the
                    // tooltip then has nowhere to open.
                    shown: deleteButton.hovered && deleteButton.Window.window !== null
                    text: "Delete"
                }
            }
        }
    }

    PanelMenu {
        id: menu

        objectName: "menu"

        PanelMenuItem {
            objectName: "deleteItem"
            text: "Delete"
            onTriggered: root.deleteRequested()
        }
    }
}
