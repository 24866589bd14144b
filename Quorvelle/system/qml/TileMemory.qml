import QtQuick
import Quorvelle

// The memory in use. WidgetView loads it as the room declares it.
GaugeWidget {
    required host
    required property SystemMonitor system

    title: "RAM"
    value: TileFigures.memoryFraction(system.memoryUsedBytes, system.memoryTotalBytes)
    tint: SystemColors.yellow
}
