/*
 * Registers the extras' tile kinds with TileViews when the application object is created, so no
 * other code has to call in here. Each row ties a kind's name to the shared TileExtra view and the
 * shared model list; rows with two more values also name a settings pane and its section.
 */
#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// What the extras' one dispatcher takes: their hub, and the models some of their kinds draw from.
constexpr const char* extraModels = "extras? weather? pomodoro? calendar?";

// The bar's tiles of the extras, all drawn by one dispatcher.
void declareExtraTiles()
{
    // The kind names are plain strings that nothing here checks, so a changed spelling must be
    // changed wherever the kind is looked up. Every row passes the same model list, so a model
    // added to extraModels reaches all the kinds at once.
    TileViews::declare("Quorvelle.Extras", {
        {"weekNumber", "TileExtra", extraModels},
        {"countdown", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"weekend", "TileExtra", extraModels},
        {"moonPhase", "TileExtra", extraModels},
        {"flipClock", "TileExtra", extraModels},
        {"binaryClock", "TileExtra", extraModels},
        {"meetingPlanner", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"focusStats", "TileExtra", extraModels},
        {"monthCalendar", "TileExtra", extraModels},
        {"alarm", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"breathing", "TileExtra", extraModels},
        {"eyeBreak", "TileExtra", extraModels},
        {"standUp", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"habits", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"mood", "TileExtra", extraModels},
        {"timer", "TileExtra", extraModels},
        {"airQuality", "TileExtra", extraModels},
        {"uvIndex", "TileExtra", extraModels},
        {"rainSoon", "TileExtra", extraModels},
        {"dailyForecast", "TileExtra", extraModels},
        {"feelsLike", "TileExtra", extraModels},
        {"secondCity", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"todo", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"reminders", "TileExtra", extraModels},
        {"tally", "TileExtra", extraModels},
        {"shortcuts", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"folder", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
        {"bookmarks", "TileExtra", extraModels, "ExtraSettingsPane", "extras"},
    });
}
// Qt runs the function from the QCoreApplication constructor, so the kinds are not declared before
// that object exists.
Q_COREAPP_STARTUP_FUNCTION(declareExtraTiles)

} // namespace

} // namespace quorvelle
