import QtQuick
import Quorvelle

// The analog clock keeps its own time. The tile of WidgetView, which loads it by name.
AnalogClockWidget {
    required property WidgetView host
}
