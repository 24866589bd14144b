#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the developer, text and calculation tools, all drawn by one dispatcher.
void declareToolTiles()
{
    TileViews::declare({
        {"gitStatus", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"ports", "tools/qml/TileTool.qml"},
        {"docker", "tools/qml/TileTool.qml"},
        {"homebrew", "tools/qml/TileTool.qml"},
        {"simulators", "tools/qml/TileTool.qml"},
        {"unixTime", "tools/qml/TileTool.qml"},
        {"uuid", "tools/qml/TileTool.qml"},
        {"password", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"loremIpsum", "tools/qml/TileTool.qml"},
        {"calculator", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"unitConverter", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"currency", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"quickNote", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"snippets", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
        {"jsonFormatter", "tools/qml/TileTool.qml"},
        {"base64", "tools/qml/TileTool.qml"},
        {"hash", "tools/qml/TileTool.qml"},
        {"caseConverter", "tools/qml/TileTool.qml"},
        {"urlTools", "tools/qml/TileTool.qml"},
        {"textCounter", "tools/qml/TileTool.qml"},
        {"colorConverter", "tools/qml/TileTool.qml"},
        {"qrCode", "tools/qml/TileTool.qml", "", "tools/qml/ToolSettingsPane.qml", "tools"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareToolTiles)

} // namespace

} // namespace quorvelle
