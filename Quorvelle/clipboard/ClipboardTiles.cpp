#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the clipboard history.
void declareClipboardTiles()
{
    TileViews::declare("Quorvelle.Clipboard", {
        {"clipboard", "TileClipboard", "clipboard"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareClipboardTiles)

} // namespace

} // namespace quorvelle
