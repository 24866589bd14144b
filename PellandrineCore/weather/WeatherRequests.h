#pragma once

#include "WeatherPlace.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// The addresses of the three weather exchanges. `service` is the scheme, host and port of the
// endpoint ("https://api.open-meteo.com"); the paths and queries are fixed. An address that cannot
// be formed is none, and the caller sends nothing.
namespace WeatherRequests {

[[nodiscard]] QString forecastQuery(const WeatherPlace& place, bool usesFahrenheit);
[[nodiscard]] std::optional<QUrl> forecast(const QUrl& service, const WeatherPlace& place, bool usesFahrenheit);

[[nodiscard]] QString airQualityQuery(const WeatherPlace& place);
[[nodiscard]] std::optional<QUrl> airQuality(const QUrl& service, const WeatherPlace& place);

// The typed search text without the spaces, tabs and other space separators at its ends (line
// breaks stay), or none when fewer than 2 characters (as a reader counts them) remain.
[[nodiscard]] std::optional<QString> searchText(const QString& typed);
// The name goes in as one query component: "&", "=", "+" and "#" are encoded with everything else
// outside the unreserved characters, so typed text never adds or overrides a parameter.
[[nodiscard]] QString searchQuery(const QString& name);
[[nodiscard]] std::optional<QUrl> search(const QUrl& service, const QString& name);

} // namespace WeatherRequests

} // namespace pellandrine
