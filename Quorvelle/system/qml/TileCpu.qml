import QtQuick
import Quorvelle

// The processor's load. WidgetView loads it as the room declares it.
GaugeWidget {
    required property WidgetView host

    title: "CPU"
    value: host.context.system.cpuUsage
    tint: SystemColors.green
}
