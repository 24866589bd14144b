import QtQuick
import Quorvelle.Clock

// The digital clock keeps its own time. WidgetView loads it as the room declares it.
ClockWidget {
    required host
}
