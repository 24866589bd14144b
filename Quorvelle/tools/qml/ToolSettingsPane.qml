import QtQuick
import Quorvelle.Dock
import Quorvelle.Tools

// The tools' settings pane of WidgetSettingsView, which loads it as the room declares it. A tool's
// panel is typed into at once, so the pane takes the keyboard when it is made.
ToolSettingsView {
    required property WidgetSettingsView host
    readonly property bool takesKeyboard: true

    widget: host.settingsState.widget
    context: host.context
}
