import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Updates

// What the updater has to say: an offer with "Install and Relaunch" and "Later", or the outcome
// of a check with a button that closes the window.
Item {
    id: root

    required property Updater updater

    implicitWidth: 420
    implicitHeight: content.implicitHeight + 40

    // Return answers an outcome as OK does. It does not install an offered update: that takes a
    // press of its own button. Escape and Ctrl+W close the window (WindowCloseKeys).
    Keys.onReturnPressed: event => root.acknowledge(event)
    Keys.onEnterPressed: event => root.acknowledge(event)

    function acknowledge(event) {
        event.accepted = closeButton.visible;
        if (closeButton.visible)
            root.updater.later();
    }

    Rectangle {
        anchors.fill: parent
        color: "#1e1e20"
    }

    Column {
        id: content

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 8

        Text {
            objectName: "message"
            width: parent.width
            text: root.updater.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: PanelStyle.text
        }
        Text {
            objectName: "detail"
            width: parent.width
            visible: text !== ""
            text: root.updater.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        Item {
            width: 1
            height: 6
        }
        // Of a fixed height, so the window keeps its size while a check turns into its outcome.
        Row {
            anchors.right: parent.right
            height: 26
            spacing: 8

            SettingsTextButton {
                objectName: "later"
                visible: root.updater.canInstall
                text: "Later"
                onClicked: root.updater.later()
            }
            SettingsTextButton {
                objectName: "install"
                visible: root.updater.canInstall
                text: "Install and Relaunch"
                onClicked: root.updater.installAndRelaunch()
            }
            SettingsTextButton {
                id: closeButton

                objectName: "close"
                visible: !root.updater.canInstall && !root.updater.checking
                text: "OK"
                onClicked: root.updater.later()
            }
        }
    }
}
