#pragma once

#include "RainSoon.h"
#include "WeatherPlace.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

struct ForecastHour {
    QDateTime date;
    double temperature = 0;
    int code = 0;
    friend bool operator==(const ForecastHour&, const ForecastHour&) = default;
};

// One forecast day: `date` is noon of that day at the place.
struct ForecastDay {
    QDateTime date;
    double high = 0;
    double low = 0;
    int code = 0;
    friend bool operator==(const ForecastDay&, const ForecastDay&) = default;
};

struct AirQuality {
    std::optional<double> us;
    std::optional<double> european;
    std::optional<double> pm25;
    friend bool operator==(const AirQuality&, const AirQuality&) = default;
};

// Everything one forecast answer sets on a weather model, its local times already turned into
// instants with the answer's offset.
struct ForecastReport {
    double temperature = 0;
    int code = 0;
    std::optional<double> high;
    std::optional<double> low;
    int utcOffsetSeconds = 0;
    std::optional<double> windSpeed;
    std::optional<double> windDirection;
    std::optional<QDateTime> sunrise;
    std::optional<QDateTime> sunset;
    QList<ForecastHour> hourly;
    std::optional<double> apparentTemperature;
    std::optional<double> humidity;
    std::optional<double> dewPoint;
    std::optional<double> uvIndex;
    std::optional<double> uvMax;
    QList<ForecastDay> daily;
    // None when the answer had no quarter-hours: the model keeps the slots it has.
    std::optional<QList<RainSoon::Slot>> rainSlots;
    QList<RainSoon::Chance> rainChances;
    // The unit the answer names for its temperatures ("current_units"): true for °F, false for
    // °C, none when it names neither.
    std::optional<bool> temperatureInFahrenheit;
};

// The weather service's answers, read strictly: a required key that is missing or null, or a value
// of another kind, rejects the whole answer (none). Entries whose times do not parse, and days or
// hours with the nulls the forecast allows, are left out of their lists.
namespace WeatherAnswers {

// A local "yyyy-MM-ddTHH:mm" at a place `utcOffsetSeconds` ahead of UTC, as an instant.
[[nodiscard]] std::optional<QDateTime> parseForecastTime(const QString& text, qint64 utcOffsetSeconds);

[[nodiscard]] std::optional<ForecastReport> forecast(const QByteArray& body);
// The places found, in the service's order; an answer without "results" found none.
[[nodiscard]] std::optional<QList<WeatherPlace>> places(const QByteArray& body);
[[nodiscard]] std::optional<AirQuality> airQuality(const QByteArray& body);

} // namespace WeatherAnswers

} // namespace pellandrine
