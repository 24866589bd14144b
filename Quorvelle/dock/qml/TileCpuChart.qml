import QtQuick
import Quorvelle

// The processor's load over the last minutes. The tile of WidgetView, which loads it by name.
ChartWidget {
    required property WidgetView host

    title: "CPU"
    value: TileFigures.percent(host.context.system.cpuUsage) + "%"
    series: [host.context.system.cpuHistory]
    colors: [SystemColors.green]
    maximum: 1
}
