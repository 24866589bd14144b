import QtQuick
import Quorvelle

// Sunrise and sunset. The tile of WidgetView, which loads it by name.
SunWidget {
    required property WidgetView host

    weather: host.context.weather
}
