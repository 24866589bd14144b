import QtQuick
import Quorvelle.Dock
import Quorvelle.Weather

// The world clock's settings pane of WidgetSettingsView, which loads it as the room declares it.
WorldClockSettings {
    required property WidgetSettingsView host
    required property WorldClockZones worldClock

    zones: worldClock
}
