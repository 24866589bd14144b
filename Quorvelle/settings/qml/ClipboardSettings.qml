pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Settings

// The Clipboard pane: recording and keeping clips, the applications whose copies are never
// recorded, the collections, and clearing the history after a confirmation.
Item {
    id: root

    required property QtObject preferences
    required property ClipboardSettingsState clipboardState
    // Whether the clear-history confirmation is up.
    property bool confirmClear: false
    readonly property alias chooser: chooser

    SettingsForm {
        anchors.fill: parent

        SettingsSection {
            width: parent.width

            SettingsToggleRow {
                objectName: "record"
                text: "Record clipboard history"
                checked: root.preferences.clipboardEnabled
                onToggled: checked => root.preferences.clipboardEnabled = checked
            }
            SettingsToggleRow {
                objectName: "preview"
                text: "Show the newest clip in the bar"
                checked: root.preferences.clipboardPreviewInBar
                onToggled: checked => root.preferences.clipboardPreviewInBar = checked
            }
            SettingsCaption {
                text: "Off, the Clipboard widget shows only how many clips there are, so a screen share never shows what you copied."
            }
            SettingsValueRow {
                label: "Keep " + Plural.count(root.clipboardState.limitShown, "item", "items")

                Row {
                    spacing: 6

                    RoundButton {
                        objectName: "limitMinus"
                        accessibleName: "Keep fewer items"
                        systemImage: "minus"
                        enabled: root.clipboardState.limitShown > 50
                        onClicked: root.clipboardState.stepLimit(-1)
                    }
                    RoundButton {
                        objectName: "limitPlus"
                        accessibleName: "Keep more items"
                        systemImage: "plus"
                        enabled: root.clipboardState.limitShown < 2000
                        onClicked: root.clipboardState.stepLimit(1)
                    }
                }
            }
            SettingsValueRow {
                label: "Forget clips after"

                PanelComboBox {
                    objectName: "maxAge"
                    width: 140
                    model: ["Never", "1 day", "7 days", "30 days"]
                    currentIndex: root.clipboardState.maxAgeIndex
                    onActivated: index => root.clipboardState.chooseMaxAge(index)
                }
            }
            SettingsToggleRow {
                objectName: "forgetSensitive"
                text: "Forget passwords, keys and codes after an hour"
                checked: root.preferences.clipboardForgetSensitive
                onToggled: checked => root.preferences.clipboardForgetSensitive = checked
            }
            SettingsCaption {
                text: "Clips that look like an API key, a token, a one-time code or a card number are removed an hour after you copy them."
            }
            SettingsValueRow {
                objectName: "clipboardAccess"
                label: "Clipboard access"
                value: root.clipboardState.clipboardAccess
            }
            SettingsCaption {
                text: "Pinned items and items in a collection are always kept. Copies marked private by password managers are skipped."
            }
        }

        SettingsSection {
            width: parent.width
            header: "Ignore copies from these apps"

            Repeater {
                model: root.clipboardState.ignoredApps

                delegate: Item {
                    id: app

                    required property var modelData

                    width: parent.width
                    height: 32

                    // Painted by the item itself rather than loaded as an image: an image's
                    // texture stays in the scene graph's shared cache after this window is gone
                    // and is never freed when the application quits soon after.
                    AppIconItem {
                        id: icon

                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        desktopID: app.modelData.id
                    }
                    Text {
                        anchors.left: icon.right
                        anchors.leftMargin: 8
                        anchors.right: remove.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: app.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: PanelStyle.fontSize
                        color: PanelStyle.text
                    }
                    SettingsIconButton {
                        id: remove

                        objectName: "removeIgnored-" + app.modelData.id
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: "minus.circle"
                        accessibleName: "Remove " + app.modelData.name
                        onClicked: root.clipboardState.removeIgnored(app.modelData.id)
                    }
                }
            }
            Item {
                width: parent.width
                height: 36

                SettingsTextButton {
                    objectName: "addApp"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Add App…"
                    onClicked: chooser.open()
                }
            }
        }

        SettingsSection {
            width: parent.width
            header: "Collections"

            Repeater {
                model: root.clipboardState.collectionIDs

                delegate: Item {
                    id: collection

                    required property string modelData

                    width: parent.width
                    height: 36

                    Text {
                        id: nameLabel

                        anchors.verticalCenter: parent.verticalCenter
                        text: "Name"
                        font.pixelSize: PanelStyle.fontSize
                        color: PanelStyle.text
                    }
                    PanelTextField {
                        accessibleName: "Collection name"
                        anchors.left: nameLabel.right
                        anchors.leftMargin: 12
                        anchors.right: trash.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.clipboardState.collectionNames[collection.modelData] ?? ""
                        onTextEdited: {
                            root.clipboardState.renameCollection(collection.modelData, text);
                            text = Qt.binding(() => root.clipboardState.collectionNames[collection.modelData] ?? "");
                        }
                    }
                    SettingsIconButton {
                        id: trash

                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: "trash"
                        accessibleName: "Delete Collection " + (root.clipboardState.collectionNames[collection.modelData] ?? "")
                        onClicked: root.clipboardState.deleteCollection(collection.modelData)
                    }
                }
            }
            Text {
                objectName: "noCollections"
                visible: root.clipboardState.collectionIDs.length === 0
                width: parent.width
                topPadding: 8
                bottomPadding: 8
                text: "Create collections with the + chip in the shelf."
                font.pixelSize: PanelStyle.fontSize
                color: Qt.rgba(1, 1, 1, 0.55)
            }
        }

        SettingsSection {
            width: parent.width

            Item {
                width: parent.width
                height: 36

                SettingsTextButton {
                    objectName: "clearHistory"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Clear History…"
                    destructive: true
                    onClicked: root.confirmClear = true
                }
            }
        }
    }

    ApplicationChooser {
        id: chooser

        objectName: "chooser"
        clipboardState: root.clipboardState
    }

    SettingsConfirmation {
        objectName: "confirmClear"
        visible: root.confirmClear
        title: "Clear clipboard history?"
        message: "Pinned items and items in collections stay."
        actionText: "Clear History"
        onConfirmed: {
            root.clipboardState.clearHistory();
            root.confirmClear = false;
        }
        onCancelled: root.confirmClear = false
    }
}
