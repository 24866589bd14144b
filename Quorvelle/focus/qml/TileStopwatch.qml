import QtQuick
import Quorvelle

// The stopwatch. WidgetView loads it as the room declares it.
StopwatchWidget {
    required property WidgetView host
    required stopwatch

}
