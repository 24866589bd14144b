#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of translation.
void declareTranslateTiles()
{
    TileViews::declare("Quorvelle.Translate", {
        {"translate", "TileTranslate"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareTranslateTiles)

} // namespace

} // namespace quorvelle
