/*
 * Hands TileViews one table of tool tiles while the application object is being constructed. A row
 * pairs a tile's kind with the view that draws it and what that view takes, and for some kinds
 * also names a settings pane.
 */
#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// What the tools' one dispatcher takes.
constexpr const char* toolModels = "tools?";

// The bar's tiles of the developer, text and calculation tools, all drawn by one dispatcher.
void declareToolTiles()
{
    // The kind string is what tells one tile from another, since view and models are the same in
    // every row. Rows of three entries leave out the settings pane and its key.
    TileViews::declare("Quorvelle.Tools", {
        {"gitStatus", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"ports", "TileTool", toolModels},
        {"docker", "TileTool", toolModels},
        {"homebrew", "TileTool", toolModels},
        {"simulators", "TileTool", toolModels},
        {"unixTime", "TileTool", toolModels},
        {"uuid", "TileTool", toolModels},
        {"password", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"loremIpsum", "TileTool", toolModels},
        {"calculator", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"unitConverter", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"currency", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"quickNote", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"snippets", "TileTool", toolModels, "ToolSettingsPane", "tools"},
        {"jsonFormatter", "TileTool", toolModels},
        {"base64", "TileTool", toolModels},
        {"hash", "TileTool", toolModels},
        {"caseConverter", "TileTool", toolModels},
        {"urlTools", "TileTool", toolModels},
        {"textCounter", "TileTool", toolModels},
        {"colorConverter", "TileTool", toolModels},
        {"qrCode", "TileTool", toolModels, "ToolSettingsPane", "tools"},
    });
}
// Nothing calls the function by name: Qt runs it from the QCoreApplication constructor, so the
// table is handed over before any code that follows that construction.
Q_COREAPP_STARTUP_FUNCTION(declareToolTiles)

} // namespace

} // namespace quorvelle
