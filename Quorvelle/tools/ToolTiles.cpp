#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// What the tools' one dispatcher takes.
constexpr const char* toolModels = "tools?";

// The bar's tiles of the developer, text and calculation tools, all drawn by one dispatcher.
void declareToolTiles()
{
    TileViews::declare({
        {"gitStatus", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"ports", "tools/qml/TileTool.qml", toolModels},
        {"docker", "tools/qml/TileTool.qml", toolModels},
        {"homebrew", "tools/qml/TileTool.qml", toolModels},
        {"simulators", "tools/qml/TileTool.qml", toolModels},
        {"unixTime", "tools/qml/TileTool.qml", toolModels},
        {"uuid", "tools/qml/TileTool.qml", toolModels},
        {"password", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"loremIpsum", "tools/qml/TileTool.qml", toolModels},
        {"calculator", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"unitConverter", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"currency", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"quickNote", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"snippets", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
        {"jsonFormatter", "tools/qml/TileTool.qml", toolModels},
        {"base64", "tools/qml/TileTool.qml", toolModels},
        {"hash", "tools/qml/TileTool.qml", toolModels},
        {"caseConverter", "tools/qml/TileTool.qml", toolModels},
        {"urlTools", "tools/qml/TileTool.qml", toolModels},
        {"textCounter", "tools/qml/TileTool.qml", toolModels},
        {"colorConverter", "tools/qml/TileTool.qml", toolModels},
        {"qrCode", "tools/qml/TileTool.qml", toolModels, "tools/qml/ToolSettingsPane.qml", "tools"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareToolTiles)

} // namespace

} // namespace quorvelle
