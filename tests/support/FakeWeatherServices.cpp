#include "FakeWeatherServices.h"

#include <QtCore/QLatin1String>

namespace testing_support {

void pointWeatherServices(quorvelle::UserDefaults& defaults, const QUrl& service)
{
    using Services = quorvelle::WeatherModel::Services;
    for (const char* key : {Services::forecastKey, Services::geocodingKey, Services::airQualityKey})
        defaults.setString(QLatin1String(key), service.toString());
}

} // namespace testing_support
