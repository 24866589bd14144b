import QtQuick
import Quorvelle

// The digital clock keeps its own time. WidgetView loads it as the room declares it.
ClockWidget {
    required host
}
