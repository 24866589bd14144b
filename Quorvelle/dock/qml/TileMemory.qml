import QtQuick
import Quorvelle

// The memory in use. The tile of WidgetView, which loads it by name.
GaugeWidget {
    required property WidgetView host

    title: "RAM"
    value: TileFigures.memoryFraction(host.context.system.memoryUsedBytes, host.context.system.memoryTotalBytes)
    tint: SystemColors.yellow
}
