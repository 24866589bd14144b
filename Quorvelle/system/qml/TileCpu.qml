import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.System

// The processor's load. WidgetView loads it as the room declares it.
GaugeWidget {
    required host
    required property SystemMonitor system

    title: "CPU"
    value: system.cpuUsage
    tint: SystemColors.green
}
