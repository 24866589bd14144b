import QtQuick
import Quorvelle.Clock

// The analog clock keeps its own time. WidgetView loads it as the room declares it.
AnalogClockWidget {
    required host
}
