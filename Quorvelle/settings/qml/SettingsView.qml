import QtQuick
import QtQuick.Layouts
import Quorvelle

// The five panes under their tab bar. Only the chosen pane is made; the choice is stored, so the
// window opens where it was left.
Item {
    id: root

    required property SettingsState state
    required property QtObject model
    required property QtObject settings
    required property ProfilesEditor profiles
    required property ClipboardSettingsState clipboardState
    required property QtObject clipboard
    required property QtObject agents
    required property AgentsSettingsState agentsState
    required property BuddySettingsState buddyState
    required property ClaudeStatusLineRow claudeRow
    required property LanguageModelSettings languageModel
    required property ServiceAddressSettings translationService
    property Updater updater: null

    implicitWidth: 620
    implicitHeight: 460

    Rectangle {
        anchors.fill: parent
        color: "#1e1e20"
    }

    PanelTabBar {
        id: tabBar

        objectName: "tabBar"
        width: parent.width
        current: root.state.tab
        tabs: [
            { id: "general", label: "General", symbol: "gearshape" },
            { id: "profiles", label: "Profiles", symbol: "dock.rectangle" },
            { id: "clipboard", label: "Clipboard", symbol: "doc.on.clipboard" },
            { id: "agents", label: "Agents", symbol: "sparkles" },
            { id: "buddy", label: "Buddy", symbol: "face.smiling" }
        ]
        onChosen: id => root.state.tab = id
    }

    Rectangle {
        id: divider

        anchors.top: tabBar.bottom
        width: parent.width
        height: 1
        color: PanelStyle.separator
    }

    Loader {
        id: pane

        objectName: "pane"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: [general, profilesPane, clipboardPane, agentsPane, buddyPane][Math.max(0, root.state.tabIndex)]
    }

    Component {
        id: general

        GeneralSettings {
            model: root.model
            settings: root.settings
            state: root.state
            updater: root.updater
        }
    }
    Component {
        id: profilesPane

        ProfilesSettings {
            profiles: root.profiles
        }
    }
    Component {
        id: clipboardPane

        ClipboardSettings {
            settings: root.settings
            clipboardState: root.clipboardState
        }
    }
    Component {
        id: agentsPane

        AgentsSettings {
            settings: root.settings
            agentsState: root.agentsState
        }
    }
    Component {
        id: buddyPane

        // The Buddy tab holds its pane in a column of its own, with nothing beside it.
        Column {
            spacing: 0

            BuddySettings {
                width: parent.width
                height: pane.height
                settings: root.settings
                buddyState: root.buddyState
                claudeRow: root.claudeRow
                languageModel: root.languageModel
                translationService: root.translationService
            }
        }
    }
}
