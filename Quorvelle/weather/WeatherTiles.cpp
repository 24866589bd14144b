#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the weather, its hours, sun and wind, and the world clock.
void declareWeatherTiles()
{
    TileViews::declare({
        {"weather", "weather/qml/TileWeather.qml", "weather", "weather/qml/WeatherSettingsPane.qml", "weather"},
        {"worldClock", "weather/qml/TileWorldClock.qml", "worldClock", "weather/qml/WorldClockSettingsPane.qml", "worldClock"},
        {"hourly", "weather/qml/TileHourly.qml", "weather"},
        {"sun", "weather/qml/TileSun.qml", "weather"},
        {"wind", "weather/qml/TileWind.qml", "weather"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareWeatherTiles)

} // namespace

} // namespace quorvelle
