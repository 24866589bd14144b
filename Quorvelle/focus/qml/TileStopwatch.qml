import QtQuick
import Quorvelle.Focus

// The stopwatch. WidgetView loads it as the room declares it.
StopwatchWidget {
    required host
    required stopwatch

}
