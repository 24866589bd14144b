#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the calendar.
void declareCalendarTiles()
{
    TileViews::declare({
        {"nextEvent", "calendar/qml/TileNextEvent.qml", "calendar?"},
        {"week", "calendar/qml/TileWeek.qml"},
        {"agenda", "calendar/qml/TileAgenda.qml", "calendar"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareCalendarTiles)

} // namespace

} // namespace quorvelle
