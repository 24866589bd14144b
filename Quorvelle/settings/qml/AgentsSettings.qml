pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Agents
import Quorvelle.Settings

// The Agents pane: whether agent sessions are tracked and notified, and the four tools read, each
// with how many of its sessions are held now. No control here is ever disabled.
SettingsForm {
    id: root

    required property QtObject preferences
    required property AgentsSettingsState agentsState

    Component.onCompleted: root.agentsState.checkNotificationService()

    SettingsSection {
        width: parent.width

        SettingsToggleRow {
            objectName: "trackAgents"
            text: "Track AI agent sessions"
            checked: root.preferences.agentsEnabled
            onToggled: checked => root.preferences.agentsEnabled = checked
        }
        SettingsToggleRow {
            objectName: "agentNotifications"
            text: "Notify when a session finishes or needs me"
            checked: root.preferences.agentNotifications
            onToggled: checked => root.preferences.agentNotifications = checked
        }
        SettingsCaption {
            objectName: "noNotificationService"
            visible: !root.agentsState.notificationServiceRunning
            text: "No notification service is running on this desktop, so these notifications cannot show."
        }
    }

    SettingsSection {
        width: parent.width
        header: "Sources"

        Repeater {
            model: root.agentsState.sources

            delegate: Item {
                id: source

                required property var modelData

                objectName: "source-" + modelData.kind
                width: parent.width
                height: 32

                AgentIcon {
                    id: icon

                    objectName: "icon-" + source.modelData.kind
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    desktopID: source.modelData.desktopID
                    kind: source.modelData.kind
                }
                Text {
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: source.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: PanelStyle.fontSize
                    color: PanelStyle.text
                }
                Text {
                    objectName: "count-" + source.modelData.kind
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: Plural.count(source.modelData.count, "session", "sessions")
                    textFormat: Text.PlainText
                    font.pixelSize: PanelStyle.fontSize
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
        SettingsCaption {
            topPadding: 4
            text: "Reads only metadata: status, tool name, project folder, timestamps. Sessions from the last 6 hours are listed."
        }
    }
}
