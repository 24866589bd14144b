import QtQuick
import Quorvelle

// The uptime keeps its own time. The tile of WidgetView, which loads it by name.
UptimeWidget {
    required property WidgetView host
}
