#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the sound output.
void declareMediaTiles()
{
    TileViews::declare({
        {"volume", "media/qml/TileVolume.qml", "sound?"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareMediaTiles)

} // namespace

} // namespace quorvelle
