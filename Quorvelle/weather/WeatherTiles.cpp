#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the weather, its hours, sun and wind, and the world clock.
void declareWeatherTiles()
{
    TileViews::declare("Quorvelle.Weather", {
        {"weather", "TileWeather", "weather", "WeatherSettingsPane", "weather"},
        {"worldClock", "TileWorldClock", "worldClock", "WorldClockSettingsPane", "worldClock"},
        {"hourly", "TileHourly", "weather"},
        {"sun", "TileSun", "weather"},
        {"wind", "TileWind", "weather"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareWeatherTiles)

} // namespace

} // namespace quorvelle
