import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Settings

// Connects Claude Code's status line to Buddy, or disconnects it; shows what the settings file
// says after each click, and in red why the last click failed.
Item {
    id: root

    required property ClaudeStatusLineRow row

    objectName: "claudeRow"
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(36, lines.implicitHeight + 16)

    Column {
        id: lines

        anchors.left: parent.left
        anchors.right: button.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: "Claude's own percentages"
            textFormat: Text.PlainText
            font.pixelSize: PanelStyle.fontSize
            color: PanelStyle.text
        }
        Text {
            objectName: "claudeCaption"
            width: parent.width
            text: root.row.isConnected
                ? "Connected. The session and week update each time Claude Code replies in the terminal. Your own status line still runs."
                : "Connect Claude Code's status line to get the same session and week figures as Claude's usage page. Works with the Pro and Max plans while Claude Code runs in the terminal."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        Text {
            objectName: "claudeFailure"
            width: parent.width
            visible: root.row.failure !== ""
            text: root.row.failure
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: "#ff6961"
        }
    }

    SettingsTextButton {
        id: button

        objectName: "claudeButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.row.isConnected ? "Disconnect" : "Connect"
        onClicked: root.row.click()
    }
}
