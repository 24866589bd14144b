import QtQuick
import Quorvelle

// The processor's load over the last minutes. WidgetView loads it as the room declares it.
ChartWidget {
    required property WidgetView host

    title: "CPU"
    value: TileFigures.percent(host.context.system.cpuUsage) + "%"
    series: [host.context.system.cpuHistory]
    colors: [SystemColors.green]
    maximum: 1
}
