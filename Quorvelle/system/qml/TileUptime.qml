import QtQuick
import Quorvelle.System

// The uptime keeps its own time. WidgetView loads it as the room declares it.
UptimeWidget {
    required host
}
