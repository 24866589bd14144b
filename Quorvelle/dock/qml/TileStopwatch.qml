import QtQuick
import Quorvelle

// The stopwatch. The tile of WidgetView, which loads it by name.
StopwatchWidget {
    required property WidgetView host

    stopwatch: host.context.stopwatch
}
