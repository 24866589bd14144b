import QtQuick
import Quorvelle

// The weather, from the context's forecast. The tile of WidgetView, which loads it by name.
WeatherWidget {
    required property WidgetView host

    weather: host.context.weather
}
