#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the clocks, the date and the progress of periods.
void declareClockTiles()
{
    TileViews::declare({
        {"clock", "clock/qml/TileClock.qml"},
        {"analogClock", "clock/qml/TileAnalogClock.qml"},
        {"date", "clock/qml/TileDate.qml"},
        {"monthProgress", "clock/qml/TileMonthProgress.qml"},
        {"dayProgress", "clock/qml/TileDayProgress.qml"},
        {"yearProgress", "clock/qml/TileYearProgress.qml"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareClockTiles)

} // namespace

} // namespace quorvelle
