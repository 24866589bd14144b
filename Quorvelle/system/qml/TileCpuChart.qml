import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.System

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
