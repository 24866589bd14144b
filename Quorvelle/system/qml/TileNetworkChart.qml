import QtQuick
import Quorvelle

// The network's rates over the last minutes. WidgetView loads it as the room declares it.
ChartWidget {
    required property WidgetView host

    title: "Network"
    value: TileFigures.rate(host.context.system.downloadBytesPerSecond)
    series: [host.context.system.downloadHistory, host.context.system.uploadHistory]
    colors: [SystemColors.cyan, SystemColors.purple]
}
