import QtQuick
import Quorvelle

// The processor's load over the last minutes. WidgetView loads it as the room declares it.
ChartWidget {
    required host
    required property SystemMonitor system

    title: "CPU"
    value: UserLocale.percent(TileFigures.percent(system.cpuUsage))
    series: [system.cpuHistory]
    colors: [SystemColors.green]
    maximum: 1
}
