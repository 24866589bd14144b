import QtQuick
import Quorvelle

// The digital clock keeps its own time. The tile of WidgetView, which loads it by name.
ClockWidget {
    required property WidgetView host
}
