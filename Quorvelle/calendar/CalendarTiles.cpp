#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the calendar.
void declareCalendarTiles()
{
    TileViews::declare("Quorvelle.Calendar", {
        {"nextEvent", "TileNextEvent", "calendar?"},
        {"week", "TileWeek"},
        {"agenda", "TileAgenda", "calendar"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareCalendarTiles)

} // namespace

} // namespace quorvelle
