#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// What the extras' one dispatcher takes: their hub, and the models some of their kinds draw from.
constexpr const char* extraModels = "extras? weather? pomodoro? calendar?";

// The bar's tiles of the extras, all drawn by one dispatcher.
void declareExtraTiles()
{
    TileViews::declare({
        {"weekNumber", "extras/qml/TileExtra.qml", extraModels},
        {"countdown", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"weekend", "extras/qml/TileExtra.qml", extraModels},
        {"moonPhase", "extras/qml/TileExtra.qml", extraModels},
        {"flipClock", "extras/qml/TileExtra.qml", extraModels},
        {"binaryClock", "extras/qml/TileExtra.qml", extraModels},
        {"meetingPlanner", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"focusStats", "extras/qml/TileExtra.qml", extraModels},
        {"monthCalendar", "extras/qml/TileExtra.qml", extraModels},
        {"alarm", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"breathing", "extras/qml/TileExtra.qml", extraModels},
        {"eyeBreak", "extras/qml/TileExtra.qml", extraModels},
        {"standUp", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"habits", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"mood", "extras/qml/TileExtra.qml", extraModels},
        {"timer", "extras/qml/TileExtra.qml", extraModels},
        {"airQuality", "extras/qml/TileExtra.qml", extraModels},
        {"uvIndex", "extras/qml/TileExtra.qml", extraModels},
        {"rainSoon", "extras/qml/TileExtra.qml", extraModels},
        {"dailyForecast", "extras/qml/TileExtra.qml", extraModels},
        {"feelsLike", "extras/qml/TileExtra.qml", extraModels},
        {"secondCity", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"todo", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"reminders", "extras/qml/TileExtra.qml", extraModels},
        {"tally", "extras/qml/TileExtra.qml", extraModels},
        {"shortcuts", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"folder", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
        {"bookmarks", "extras/qml/TileExtra.qml", extraModels, "extras/qml/ExtraSettingsPane.qml", "extras"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareExtraTiles)

} // namespace

} // namespace quorvelle
