#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

namespace pellandrine {

// The rules behind the weather detail tiles: what each shows for the model's values. Total on
// every input, including values that are not finite.
namespace WeatherTiles {

// A number as the tiles write it: rounded, halves away from zero, a plain integer ("-1", never
// "-0"); "—" for a value that is not finite or too large to be a reading.
[[nodiscard]] QString wholeNumber(double value);

// The air quality tile's figures for the scale stored as `scaleName` ("european" exactly, else US).
struct AirQualityFigures {
    bool isEuropean = false;
    std::optional<double> reading;
    // 0…5; 0 without a reading.
    int level = 0;
    // "US AQI · PM2.5 10", or the short name alone.
    QString title;
    // The rounded reading, or "—".
    QString value;
    // The level's name; without a reading, why none came (`problem`) or "Loading…".
    QString label;
    // Where the band's marker stands, 0…1; none without a reading.
    std::optional<double> position;
};
[[nodiscard]] AirQualityFigures airQuality(const QString& scaleName, bool hasQuality, std::optional<double> us,
                                           std::optional<double> european, std::optional<double> pm25,
                                           const QString& problem = {});

struct UVFigures {
    // 0…4, or none (gray) without a reading.
    std::optional<int> level;
    QString value;
    QString unit;
    QString caption;
};
[[nodiscard]] UVFigures uvIndex(std::optional<double> now, std::optional<double> maximum);

// The height in points of a rain bar: 1.2 mm or more fills 24, every bar at least 3.
[[nodiscard]] double rainBarHeight(double millimeters);

// Whether it feels warmer: apparent more than 1 degree above actual, a missing value counting 0.
[[nodiscard]] bool feelsWarmer(std::optional<double> apparent, std::optional<double> actual);
// "Humidity 72% · Dew 11°", the present parts only; empty when both are missing.
[[nodiscard]] QString feelsLikeDetail(std::optional<double> humidity, std::optional<double> dewPoint,
                                      const QLocale& locale = QLocale());

// "Today" for the first column, else the abbreviated weekday of `date` in the place's zone, named
// in English as the word beside it, whatever the locale ("Fri", never "Fr.").
[[nodiscard]] QString forecastDayLabel(int index, const QDateTime& date, const QTimeZone& zone);

// How far the sun is between sunrise and sunset at `now`, 0…1; 0 unless sunset is after sunrise.
[[nodiscard]] double sunFraction(const std::optional<QDateTime>& sunrise, const std::optional<QDateTime>& sunset,
                                 const QDateTime& now);

// The compass point of a direction in degrees ("N" … "NW"); any finite number, negative or past a
// full turn, names its point; empty for a direction that is not finite.
[[nodiscard]] QString compassName(double degrees);
// "NE wind", or "Wind" without a usable direction.
[[nodiscard]] QString windDirectionText(std::optional<double> degrees);
// The arrow's turn: where the wind blows to (direction + 180), pointing down without a direction.
[[nodiscard]] double windArrowRotation(std::optional<double> degrees);
// "13 km/h" or "13 mph", "—" without a speed.
[[nodiscard]] QString windSpeedText(std::optional<double> speed, bool usesFahrenheit);

} // namespace WeatherTiles

} // namespace pellandrine
