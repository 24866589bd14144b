import QtQuick
import Quorvelle

// The world clock, with the context's cities. The tile of WidgetView, which loads it by name.
WorldClockWidget {
    required property WidgetView host

    zones: host.context.worldClock
}
