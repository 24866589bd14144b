#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the clipboard history.
void declareClipboardTiles()
{
    TileViews::declare({
        {"clipboard", "clipboard/qml/TileClipboard.qml", "clipboard"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareClipboardTiles)

} // namespace

} // namespace quorvelle
