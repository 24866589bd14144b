import QtQuick
import Quorvelle.Calendar

// The week keeps its own day. WidgetView loads it as the room declares it.
WeekWidget {
    required host
}
