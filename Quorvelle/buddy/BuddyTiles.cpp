#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of Buddy.
void declareBuddyTiles()
{
    TileViews::declare("Quorvelle.Buddy", {
        {"buddy", "TileBuddy", "buddy"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareBuddyTiles)

} // namespace

} // namespace quorvelle
