import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.System

// The network's rates over the last minutes. WidgetView loads it as the room declares it.
ChartWidget {
    required host
    required property SystemMonitor system

    title: "Network"
    value: TileFigures.rate(system.downloadBytesPerSecond)
    series: [system.downloadHistory, system.uploadHistory]
    colors: [SystemColors.cyan, SystemColors.purple]
}
