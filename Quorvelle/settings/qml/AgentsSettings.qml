import QtQuick
import Quorvelle

// The Agents pane's place in the window; its controls come with the agents' settings.
SettingsForm {
    required property QtObject settings
    required property QtObject agents
}
