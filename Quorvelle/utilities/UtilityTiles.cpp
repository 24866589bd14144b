#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of keep-awake, the colour picker and the emoji.
void declareUtilityTiles()
{
    TileViews::declare({
        {"keepAwake", "utilities/qml/TileKeepAwake.qml", "utilities"},
        {"colorPicker", "utilities/qml/TileColorPicker.qml", "utilities"},
        {"emoji", "utilities/qml/TileEmoji.qml", "utilities"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareUtilityTiles)

} // namespace

} // namespace quorvelle
