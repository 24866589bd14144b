import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.System

// The memory in use. WidgetView loads it as the room declares it.
GaugeWidget {
    required host
    required property SystemMonitor system

    title: "RAM"
    value: TileFigures.memoryFraction(system.memoryUsedBytes, system.memoryTotalBytes)
    tint: SystemColors.yellow
}
