/*
 * Turns weather readings that may be missing or not finite into the texts, levels and fractions a
 * tile shows. An optional reading is tested before it is dereferenced, and its number is written
 * by wholeNumber, which falls back to a dash. Nothing is kept between calls, so the functions can
 * be used in any order.
 */
#include "WeatherTiles.h"

#include "AirQualityScale.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <PellandrineCore/system/PercentText.h>
#include <PellandrineCore/time/DateNames.h>

namespace pellandrine {

namespace WeatherTilesRules {

// Readings beyond this are no weather reading; showing them as a number would overflow.
constexpr double kLargestShown = 1e9;

// && stops at an empty optional, so *value is read only when there is one. A finite value past
// kLargestShown still passes here; wholeNumber turns it into the dash.
bool isShowable(std::optional<double> value)
{
    return value && std::isfinite(*value);
}

} // namespace WeatherTilesRules

QString WeatherTiles::wholeNumber(double value)
{
    // std::round takes halves away from zero; adding 0.0 turns -0 into 0.
    const double rounded = std::round(value) + 0.0;
    // Must come before the cast, which is undefined for a double outside qint64. 1e9 itself is
    // still written, while 1000000000.5 rounds past the bound and gives the dash.
    if (!std::isfinite(rounded) || std::abs(rounded) > WeatherTilesRules::kLargestShown)
        return QStringLiteral("—");
    return QString::number(static_cast<qint64>(rounded));
}

WeatherTiles::AirQualityFigures WeatherTiles::airQuality(const QString& scaleName, bool hasQuality,
                                                         std::optional<double> us, std::optional<double> european,
                                                         std::optional<double> pm25, const QString& problem)
{
    AirQualityFigures figures;
    figures.isEuropean = scaleName == QStringLiteral("european");
    const AirQualityScale scale = figures.isEuropean ? AirQualityScale::european : AirQualityScale::us;
    // The other scale never fills in: a European tile given only a US figure has no reading.
    const std::optional<double> chosen = figures.isEuropean ? european : us;
    if (hasQuality && WeatherTilesRules::isShowable(chosen))
        figures.reading = chosen;

    const QString shortName = AirQualityScales::shortName(scale);
    figures.title = hasQuality && WeatherTilesRules::isShowable(pm25)
        ? shortName + QStringLiteral(" · PM2.5 ") + wholeNumber(*pm25)
        : shortName;

    if (figures.reading) {
        // The level is taken from the unrounded reading, so 50.6 is written "51" but graded as
        // 50.6.
        figures.level = AirQualityScales::level(scale, *figures.reading);
        figures.value = wholeNumber(*figures.reading);
        figures.label = AirQualityScales::label(scale, figures.level);
        // With a maximum of 200, a reading of 50 stands at 0.25 and one of 300 is held at 1.
        figures.position = std::clamp(*figures.reading / AirQualityScales::maximum(scale), 0.0, 1.0);
    } else {
        figures.value = QStringLiteral("—");
        figures.label = problem.isEmpty() ? QStringLiteral("Loading…") : problem;
    }
    return figures;
}

WeatherTiles::UVFigures WeatherTiles::uvIndex(std::optional<double> now, std::optional<double> maximum)
{
    UVFigures figures;
    if (WeatherTilesRules::isShowable(now)) {
        figures.level = UVScale::level(*now);
        figures.value = wholeNumber(*now);
        figures.unit = UVScale::label(*figures.level);
    } else {
        figures.value = QStringLiteral("—");
    }
    // Depends on the maximum alone, so the day's high can show while the current value is still a
    // dash.
    figures.caption = WeatherTilesRules::isShowable(maximum) ? QStringLiteral("Today's high ") + wholeNumber(*maximum)
                                                             : QStringLiteral("Loading…");
    return figures;
}

double WeatherTiles::rainBarHeight(double millimeters)
{
    // Comparisons with NaN are false, so max and min below would hand it through as the height.
    if (std::isnan(millimeters))
        return 3;
    // 0.6 mm gives 12; 0.1 mm gives 2 and is raised to 3.
    return std::min(std::max(millimeters * 24 / 1.2, 3.0), 24.0);
}

bool WeatherTiles::feelsWarmer(std::optional<double> apparent, std::optional<double> actual)
{
    // Strictly more: 21 against 20 is not warmer, 21.5 is.
    return apparent.value_or(0) > actual.value_or(0) + 1;
}

QString WeatherTiles::feelsLikeDetail(std::optional<double> humidity, std::optional<double> dewPoint, const QLocale& locale)
{
    QStringList parts;
    if (WeatherTilesRules::isShowable(humidity))
        parts.append(QStringLiteral("Humidity ") + percentText(qint64(std::round(*humidity)), locale));
    if (WeatherTilesRules::isShowable(dewPoint))
        parts.append(QStringLiteral("Dew ") + wholeNumber(*dewPoint) + QStringLiteral("°"));
    return parts.join(QStringLiteral(" · "));
}

QString WeatherTiles::forecastDayLabel(int index, const QDateTime& date, const QTimeZone& zone)
{
    if (index == 0)
        return QStringLiteral("Today");
    // The zone is applied before the day is named: 02:00 UTC on a Saturday is still "Fri" in New
    // York.
    return DateNames::english().toString(date.toTimeZone(zone), QStringLiteral("ddd"));
}

double WeatherTiles::sunFraction(const std::optional<QDateTime>& sunrise, const std::optional<QDateTime>& sunset,
                                 const QDateTime& now)
{
    // Refusing a sunset at or before sunrise also keeps the span below positive, so the division
    // never meets zero.
    if (!sunrise || !sunset || !sunrise->isValid() || !sunset->isValid() || *sunset <= *sunrise)
        return 0;
    const double span = static_cast<double>(sunrise->msecsTo(*sunset));
    // From 06:00 to 18:00, 09:00 gives 0.25; times outside the day are held at 0 or 1.
    return std::clamp(static_cast<double>(sunrise->msecsTo(now)) / span, 0.0, 1.0);
}

QString WeatherTiles::compassName(double degrees)
{
    if (!std::isfinite(degrees))
        return {};
    static const std::array<QString, 8> names{QStringLiteral("N"),  QStringLiteral("NE"), QStringLiteral("E"),
                                              QStringLiteral("SE"), QStringLiteral("S"),  QStringLiteral("SW"),
                                              QStringLiteral("W"),  QStringLiteral("NW")};
    // A direction below -22.5 rounds to a negative step, whose plain remainder is negative too.
    const double step = std::fmod(std::round(degrees / 45), 8.0);
    // fmod has already brought the step within int range, however large the direction. -90 gives
    // step -2, then 6, "W"; 350 rounds to step 8, wraps to 0, "N".
    const auto index = (static_cast<int>(step) % 8 + 8) % 8;
    return names[static_cast<std::size_t>(index)];
}

QString WeatherTiles::windDirectionText(std::optional<double> degrees)
{
    const QString name = degrees ? compassName(*degrees) : QString();
    return name.isEmpty() ? QStringLiteral("Wind") : name + QStringLiteral(" wind");
}

double WeatherTiles::windArrowRotation(std::optional<double> degrees)
{
    if (!WeatherTilesRules::isShowable(degrees))
        return 180;
    // fmod keeps the sign, so the result lies between -180 and 540: 450 gives 270, and -90 gives
    // 90.
    return std::fmod(*degrees, 360.0) + 180;
}

QString WeatherTiles::windSpeedText(std::optional<double> speed, bool usesFahrenheit)
{
    if (!WeatherTilesRules::isShowable(speed))
        return QStringLiteral("—");
    // The speed is not converted: it must already be in the unit the flag names. A finite speed
    // too large to write comes back as a dash and gets no unit.
    const QString number = wholeNumber(*speed);
    if (number == QStringLiteral("—"))
        return number;
    return number + (usesFahrenheit ? QStringLiteral(" mph") : QStringLiteral(" km/h"));
}

} // namespace pellandrine
