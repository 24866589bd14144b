import QtQuick
import Quorvelle.Dock
import Quorvelle.Weather

// The weather's settings pane of WidgetSettingsView, which loads it as the room declares it.
WeatherSettings {
    required property WidgetSettingsView host
    required weather

}
