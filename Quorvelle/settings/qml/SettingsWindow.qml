import QtQuick
import QtQuick.Window
import Quorvelle

// The settings window: an ordinary window of a fixed 620 by 460, holding the tabbed view.
Window {
    id: root

    required property SettingsState state
    required property QtObject model
    required property QtObject settings
    required property QtObject clipboardPreferences
    required property QtObject agentsPreferences
    required property QtObject buddyPreferences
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

    title: "Quorvelle Settings"
    width: 620
    height: 460
    minimumWidth: 620
    maximumWidth: 620
    minimumHeight: 460
    maximumHeight: 460
    color: "#1e1e20"

    SettingsView {
        anchors.fill: parent
        state: root.state
        model: root.model
        settings: root.settings
        clipboardPreferences: root.clipboardPreferences
        agentsPreferences: root.agentsPreferences
        buddyPreferences: root.buddyPreferences
        profiles: root.profiles
        clipboardState: root.clipboardState
        clipboard: root.clipboard
        agents: root.agents
        agentsState: root.agentsState
        buddyState: root.buddyState
        claudeRow: root.claudeRow
        languageModel: root.languageModel
        translationService: root.translationService
        updater: root.updater
    }
}
