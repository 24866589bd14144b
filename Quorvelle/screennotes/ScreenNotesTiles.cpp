#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of Screen Notes and the screenshot.
void declareScreenNotesTiles()
{
    TileViews::declare("Quorvelle.ScreenNotes", {
        {"screenshot", "TileScreenshot"},
        {"screenNotes", "TileScreenNotes"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareScreenNotesTiles)

} // namespace

} // namespace quorvelle
