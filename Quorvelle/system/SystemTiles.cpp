/*
 * Declares a table of tiles for "Quorvelle.System" while the application object is being
 * constructed. Each row ties a tile's name to a view name and, for some, a third string. The rows
 * from "thermal" on share both "TileLive" and "live", so only the tile's name tells them apart
 * here.
 */
#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the system monitor, the battery and the downloads, and those of the live
// readers, drawn by one dispatcher.
void declareSystemTiles()
{
    TileViews::declare("Quorvelle.System", {
        {"cpu", "TileCpu", "system?"},
        {"memory", "TileMemory", "system?"},
        {"network", "TileNetwork", "system?"},
        {"battery", "TileBattery", "battery?"},
        {"cpuChart", "TileCpuChart", "system?"},
        {"networkChart", "TileNetworkChart", "system?"},
        {"downloads", "TileDownloads", "downloads?"},
        {"uptime", "TileUptime"},
        {"ipAddress", "TileIPAddress"},
        {"thermal", "TileLive", "live"},
        {"gpu", "TileLive", "live"},
        {"memoryPressure", "TileLive", "live"},
        {"diskActivity", "TileLive", "live"},
        {"latency", "TileLive", "live"},
        {"topApps", "TileLive", "live"},
        {"batteryHealth", "TileLive", "live"},
        {"power", "TileLive", "live"},
        {"bluetooth", "TileLive", "live"},
        {"wifi", "TileLive", "live"},
        {"volumes", "TileLive", "live"},
        {"display", "TileLive", "live"},
        {"hackerNews", "TileLive", "live"},
        {"quote", "TileLive", "live"},
        {"micMute", "TileLive", "live"},
        {"nowPlaying", "TileLive", "live"},
    });
}
// Nothing calls the function by name: Qt runs it from the QCoreApplication constructor. In a
// static library this object file must be linked in explicitly, or the tiles go undeclared.
Q_COREAPP_STARTUP_FUNCTION(declareSystemTiles)

} // namespace

} // namespace quorvelle
