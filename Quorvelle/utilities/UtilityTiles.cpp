#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of keep-awake, the colour picker and the emoji.
void declareUtilityTiles()
{
    TileViews::declare("Quorvelle.Utilities", {
        {"keepAwake", "TileKeepAwake", "utilities"},
        {"colorPicker", "TileColorPicker", "utilities"},
        {"emoji", "TileEmoji", "utilities"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareUtilityTiles)

} // namespace

} // namespace quorvelle
