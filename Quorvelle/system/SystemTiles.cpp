#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the system monitor, the battery and the downloads, and those of the live
// readers, drawn by one dispatcher.
void declareSystemTiles()
{
    TileViews::declare({
        {"cpu", "system/qml/TileCpu.qml", "system?"},
        {"memory", "system/qml/TileMemory.qml", "system?"},
        {"network", "system/qml/TileNetwork.qml", "system?"},
        {"battery", "system/qml/TileBattery.qml", "battery?"},
        {"cpuChart", "system/qml/TileCpuChart.qml", "system?"},
        {"networkChart", "system/qml/TileNetworkChart.qml", "system?"},
        {"downloads", "system/qml/TileDownloads.qml", "downloads?"},
        {"uptime", "system/qml/TileUptime.qml"},
        {"ipAddress", "system/qml/TileIPAddress.qml"},
        {"thermal", "system/qml/TileLive.qml", "live"},
        {"gpu", "system/qml/TileLive.qml", "live"},
        {"memoryPressure", "system/qml/TileLive.qml", "live"},
        {"diskActivity", "system/qml/TileLive.qml", "live"},
        {"latency", "system/qml/TileLive.qml", "live"},
        {"topApps", "system/qml/TileLive.qml", "live"},
        {"batteryHealth", "system/qml/TileLive.qml", "live"},
        {"power", "system/qml/TileLive.qml", "live"},
        {"bluetooth", "system/qml/TileLive.qml", "live"},
        {"wifi", "system/qml/TileLive.qml", "live"},
        {"volumes", "system/qml/TileLive.qml", "live"},
        {"display", "system/qml/TileLive.qml", "live"},
        {"hackerNews", "system/qml/TileLive.qml", "live"},
        {"quote", "system/qml/TileLive.qml", "live"},
        {"micMute", "system/qml/TileLive.qml", "live"},
        {"nowPlaying", "system/qml/TileLive.qml", "live"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareSystemTiles)

} // namespace

} // namespace quorvelle
