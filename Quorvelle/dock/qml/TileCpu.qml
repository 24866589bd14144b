import QtQuick
import Quorvelle

// The processor's load. The tile of WidgetView, which loads it by name.
GaugeWidget {
    required property WidgetView host

    title: "CPU"
    value: host.context.system.cpuUsage
    tint: SystemColors.green
}
