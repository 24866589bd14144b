import QtQuick
import Quorvelle

// The weather's settings pane of WidgetSettingsView, which loads it as the room declares it.
WeatherSettings {
    required property WidgetSettingsView host
    required weather

}
