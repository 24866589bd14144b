#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the sound output.
void declareMediaTiles()
{
    TileViews::declare("Quorvelle.Media", {
        {"volume", "TileVolume", "sound?"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareMediaTiles)

} // namespace

} // namespace quorvelle
