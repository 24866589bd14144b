#pragma once

#include "platform/UserDefaults.h"
#include "services/WeatherModel.h"

#include <QtCore/QUrl>

namespace testing_support {

// Points the weather services of a defaults domain at `service`: a test's own server, or a
// loopback port where nothing listens.
inline void pointWeatherServices(quorvelle::UserDefaults& defaults, const QUrl& service)
{
    using Services = quorvelle::WeatherModel::Services;
    for (const char* key : {Services::forecastKey, Services::geocodingKey, Services::airQualityKey})
        defaults.setString(QLatin1String(key), service.toString());
}

} // namespace testing_support
