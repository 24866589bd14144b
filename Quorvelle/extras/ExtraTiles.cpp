#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the extras, all drawn by one dispatcher.
void declareExtraTiles()
{
    TileViews::declare({
        {"weekNumber", "extras/qml/TileExtra.qml"},
        {"countdown", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"weekend", "extras/qml/TileExtra.qml"},
        {"moonPhase", "extras/qml/TileExtra.qml"},
        {"flipClock", "extras/qml/TileExtra.qml"},
        {"binaryClock", "extras/qml/TileExtra.qml"},
        {"meetingPlanner", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"focusStats", "extras/qml/TileExtra.qml"},
        {"monthCalendar", "extras/qml/TileExtra.qml"},
        {"alarm", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"breathing", "extras/qml/TileExtra.qml"},
        {"eyeBreak", "extras/qml/TileExtra.qml"},
        {"standUp", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"habits", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"mood", "extras/qml/TileExtra.qml"},
        {"timer", "extras/qml/TileExtra.qml"},
        {"airQuality", "extras/qml/TileExtra.qml"},
        {"uvIndex", "extras/qml/TileExtra.qml"},
        {"rainSoon", "extras/qml/TileExtra.qml"},
        {"dailyForecast", "extras/qml/TileExtra.qml"},
        {"feelsLike", "extras/qml/TileExtra.qml"},
        {"secondCity", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"todo", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"reminders", "extras/qml/TileExtra.qml"},
        {"tally", "extras/qml/TileExtra.qml"},
        {"shortcuts", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"folder", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"bookmarks", "extras/qml/TileExtra.qml", "", "extras/qml/ExtraSettingsPane.qml", "extras"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareExtraTiles)

} // namespace

} // namespace quorvelle
