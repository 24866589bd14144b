import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Settings

// The Profiles pane: the list of profiles on the left with add and remove under it, the chosen
// profile's detail on the right.
Item {
    id: root

    required property ProfilesEditor profiles

    Component.onCompleted: root.profiles.appear()

    Item {
        id: column

        width: 170
        height: parent.height

        ListView {
            id: list

            objectName: "profileList"
            width: parent.width
            anchors.top: parent.top
            anchors.bottom: buttonBar.top
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.profiles.profileIDs
            topMargin: 6
            // A list longer than the column keeps its scroll bar in view.
            ScrollBar.vertical: PanelScrollBar {
                policy: list.contentHeight + list.topMargin > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            delegate: Item {
                id: row

                required property string modelData
                readonly property bool selected: modelData === root.profiles.selection

                width: list.width
                height: 26

                Rectangle {
                    x: 6
                    width: parent.width - 12
                    height: parent.height
                    radius: 5
                    color: row.selected ? PanelStyle.highlight : "transparent"
                }
                Text {
                    x: 14
                    width: parent.width - 28
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.profiles.names[row.modelData] ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: PanelStyle.fontSize
                    color: row.selected ? PanelStyle.highlightedText : PanelStyle.text
                }
                ButtonBase {
                    anchors.fill: parent
                    hoverEnabled: false
                    accessibleName: root.profiles.names[row.modelData] ?? ""
                    Accessible.role: Accessible.ListItem
                    Accessible.selectable: true
                    Accessible.selected: row.selected
                    onClicked: root.profiles.select(row.modelData)
                }
            }
        }

        Rectangle {
            width: parent.width
            anchors.bottom: buttonBar.top
            height: 1
            color: PanelStyle.separator
        }

        Row {
            id: buttonBar

            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.margins: 8
            spacing: 6

            SettingsIconButton {
                objectName: "addProfile"
                systemImage: "plus"
                accessibleName: "Add Profile"
                onClicked: root.profiles.add()
            }
            SettingsIconButton {
                objectName: "removeProfile"
                systemImage: "minus"
                accessibleName: "Remove Profile"
                enabled: root.profiles.canRemove
                onClicked: root.profiles.remove()
            }
        }
    }

    Rectangle {
        id: divider

        anchors.left: column.right
        width: 1
        height: parent.height
        color: PanelStyle.separator
    }

    Loader {
        objectName: "detailArea"
        anchors.left: divider.right
        anchors.right: parent.right
        height: parent.height
        sourceComponent: root.profiles.hasDetail ? detail : empty
    }

    Component {
        id: detail

        ProfileDetail {
            profiles: root.profiles
        }
    }

    Component {
        id: empty

        Item {
            objectName: "selectAProfile"

            Column {
                anchors.centerIn: parent
                spacing: 8

                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "dock.rectangle"
                    size: 34
                    color: Qt.rgba(1, 1, 1, 0.4)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Select a profile"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }
}
