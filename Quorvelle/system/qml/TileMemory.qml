import QtQuick
import Quorvelle

// The memory in use. WidgetView loads it as the room declares it.
GaugeWidget {
    required property WidgetView host

    title: "RAM"
    value: TileFigures.memoryFraction(host.context.system.memoryUsedBytes, host.context.system.memoryTotalBytes)
    tint: SystemColors.yellow
}
