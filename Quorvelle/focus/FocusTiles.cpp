#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the focus timer, the water tracker and the stopwatch.
void declareFocusTiles()
{
    TileViews::declare("Quorvelle.Focus", {
        {"pomodoro", "TilePomodoro", "pomodoro", "PomodoroSettingsPane", "pomodoro"},
        {"stopwatch", "TileStopwatch", "stopwatch"},
        {"water", "TileWater", "water", "WaterSettingsPane", "water"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareFocusTiles)

} // namespace

} // namespace quorvelle
