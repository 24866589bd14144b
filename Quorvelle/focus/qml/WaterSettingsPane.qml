import QtQuick
import Quorvelle.Dock
import Quorvelle.Focus

// The water tracker's settings pane of WidgetSettingsView, which loads it as the room declares it.
WaterSettings {
    required property WidgetSettingsView host
    required water

}
