import QtQuick
import Quorvelle

// The wind. The tile of WidgetView, which loads it by name.
WindWidget {
    required property WidgetView host

    weather: host.context.weather
}
