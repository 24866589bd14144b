#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of Screen Notes and the screenshot.
void declareScreenNotesTiles()
{
    TileViews::declare({
        {"screenshot", "screennotes/qml/TileScreenshot.qml"},
        {"screenNotes", "screennotes/qml/TileScreenNotes.qml"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareScreenNotesTiles)

} // namespace

} // namespace quorvelle
