pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Settings

// The installed applications to choose one from, searchable by name or id; choosing one adds it
// to the ignored applications.
Item {
    id: root

    required property ClipboardSettingsState clipboardState
    property bool isOpen: false
    property var rows: []

    function open() {
        search.text = "";
        rows = clipboardState.installedApplications("");
        isOpen = true;
        search.forceActiveFocus();
    }
    function close() {
        isOpen = false;
        // A hidden field would keep the keyboard, and the next Escape would not reach the window.
        search.focus = false;
    }
    function choose(id: string) {
        clipboardState.addIgnored(id);
        close();
    }

    anchors.fill: parent
    visible: isOpen
    z: 10

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)

        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        objectName: "card"
        anchors.centerIn: parent
        width: 360
        height: 340
        radius: 12
        color: PanelStyle.menuBackground
        border.color: PanelStyle.menuBorder

        MouseArea {
            anchors.fill: parent
        }

        PanelTextField {
            id: search

            objectName: "search"
            accessibleName: "Search applications"
            x: 12
            y: 12
            width: parent.width - 24
            placeholderText: "Search"
            onTextEdited: root.rows = root.clipboardState.installedApplications(text)
            Keys.onEscapePressed: root.close()
        }

        ListView {
            id: list

            objectName: "applications"
            anchors.top: search.bottom
            anchors.topMargin: 8
            anchors.bottom: buttons.top
            anchors.bottomMargin: 8
            x: 6
            width: parent.width - 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.rows
            ScrollBar.vertical: PanelScrollBar {}

            delegate: Item {
                id: row

                required property var modelData

                width: list.width
                height: 28

                Rectangle {
                    anchors.fill: parent
                    radius: 5
                    color: area.hovered ? PanelStyle.highlight : "transparent"
                }
                // Painted by the item, as in the list of ignored applications: no image texture
                // outlives the window.
                AppIconItem {
                    id: icon

                    x: 6
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    desktopID: row.modelData.id
                }
                Text {
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: PanelStyle.fontSize
                    color: area.hovered ? PanelStyle.highlightedText : PanelStyle.text
                }
                ButtonBase {
                    id: area

                    anchors.fill: parent
                    accessibleName: row.modelData.name
                    hoverEnabled: true
                    onClicked: root.choose(row.modelData.id)
                }
            }
        }

        Text {
            anchors.centerIn: list
            visible: list.count === 0
            text: "No applications"
            font.pixelSize: PanelStyle.fontSize
            color: Qt.rgba(1, 1, 1, 0.5)
        }

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12

            SettingsTextButton {
                objectName: "cancel"
                text: "Cancel"
                onClicked: root.close()
            }
        }
    }
}
