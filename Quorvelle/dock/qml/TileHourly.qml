import QtQuick
import Quorvelle

// The next hours' forecast. The tile of WidgetView, which loads it by name.
HourlyWidget {
    required property WidgetView host

    weather: host.context.weather
}
