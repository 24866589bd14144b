#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// A place whose weather is shown, as the place search gave it and as it is kept in user defaults
// ({"name", "country" (left out when there is none), "latitude", "longitude"}).
struct WeatherPlace {
    QString name;
    std::optional<QString> country;
    double latitude = 0;
    double longitude = 0;

    // Its identity in lists: "51.5074,-0.1278".
    [[nodiscard]] QString id() const;

    [[nodiscard]] QJsonObject toJson() const;
    // Compact JSON, as stored under a place key.
    [[nodiscard]] QByteArray toData() const;
    // Needs "name", "latitude" and "longitude" of the right kinds; "country" may be absent or null.
    [[nodiscard]] static std::optional<WeatherPlace> fromJson(const QJsonObject& object);
    [[nodiscard]] static std::optional<WeatherPlace> fromData(const QByteArray& data);

    friend bool operator==(const WeatherPlace&, const WeatherPlace&) = default;
};

inline size_t qHash(const WeatherPlace& place, size_t seed = 0)
{
    return qHashMulti(seed, place.name, place.country.value_or(QString()), place.country.has_value(), place.latitude,
                      place.longitude);
}

// A coordinate as the weather service is asked for it: the shortest decimal text that reads back
// to the same number, a whole number with ".0" ("51.5074", "-74.006", "40.0").
[[nodiscard]] QString coordinateText(double degrees);

} // namespace pellandrine
