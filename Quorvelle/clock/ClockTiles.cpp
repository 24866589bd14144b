#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the clocks, the date and the progress of periods.
void declareClockTiles()
{
    TileViews::declare("Quorvelle.Clock", {
        {"clock", "TileClock"},
        {"analogClock", "TileAnalogClock"},
        {"date", "TileDate"},
        {"monthProgress", "TileMonthProgress"},
        {"dayProgress", "TileDayProgress"},
        {"yearProgress", "TileYearProgress"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareClockTiles)

} // namespace

} // namespace quorvelle
