import QtQuick
import Quorvelle.Dock
import Quorvelle.Extras

// The extras' settings pane of WidgetSettingsView, which loads it as the room declares it.
ExtraSettingsView {
    required property WidgetSettingsView host

    widget: host.settingsState.widget
}
