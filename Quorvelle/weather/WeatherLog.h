#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The weather room's messages: QT_LOGGING_RULES="quorvelle.weather.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcWeather)

} // namespace quorvelle
