#pragma once

#include "platform/UserDefaults.h"
#include "weather/WeatherModel.h"

#include <QtCore/QUrl>

namespace testing_support {

// Points the weather services of a defaults domain at `service`: a test's own server, or a
// loopback port where nothing listens.
void pointWeatherServices(quorvelle::UserDefaults& defaults, const QUrl& service);

} // namespace testing_support
