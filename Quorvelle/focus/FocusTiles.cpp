#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the focus timer, the water tracker and the stopwatch.
void declareFocusTiles()
{
    TileViews::declare({
        {"pomodoro", "focus/qml/TilePomodoro.qml", "pomodoro", "focus/qml/PomodoroSettingsPane.qml", "pomodoro"},
        {"stopwatch", "focus/qml/TileStopwatch.qml", "stopwatch"},
        {"water", "focus/qml/TileWater.qml", "water", "focus/qml/WaterSettingsPane.qml", "water"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareFocusTiles)

} // namespace

} // namespace quorvelle
