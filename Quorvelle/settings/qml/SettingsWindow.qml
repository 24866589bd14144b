import QtQuick
import QtQuick.Window
import Quorvelle.Dock.Kit
import Quorvelle.Updates
import Quorvelle.Settings

// The settings window: an ordinary window of a fixed 620 by 460, holding the tabbed view; on a
// screen that holds less (a small one, a large scale) as large as it holds, the view scrolling.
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

    readonly property size viewSize: Qt.size(620, 460)

    title: "Quorvelle Settings"
    width: Screen.desktopAvailableWidth > 0 ? Math.min(viewSize.width, Screen.desktopAvailableWidth) : viewSize.width
    height: Screen.desktopAvailableHeight > 0 ? Math.min(viewSize.height, Screen.desktopAvailableHeight) : viewSize.height
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: "#1e1e20"

    WindowScroller {
        leastSize: root.viewSize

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
}
