import QtQuick
import Quorvelle.Weather

// The world clock, with the context's cities. WidgetView loads it as the room declares it.
WorldClockWidget {
    required host
    required property WorldClockZones worldClock

    zones: worldClock
}
