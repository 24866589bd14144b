/*
 * Sorts air-quality and UV readings into numbered levels and gives each level its English name.
 * The number from level is the index into the table in label, so bounds and names must stay in
 * step: five bounds part six air-quality levels, and four thresholds part five UV levels.
 */
#include "AirQualityScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellandrine {

namespace {

// Upper bounds that belong to their own level, in rising order, as the search in level takes the
// first that fits.
constexpr std::array<double, 5> usBounds{50, 100, 150, 200, 300};
constexpr std::array<double, 5> europeanBounds{20, 40, 60, 80, 100};

} // namespace

std::optional<AirQualityScale> AirQualityScales::fromRawValue(const QString& raw)
{
    if (raw == QLatin1String("us"))
        return AirQualityScale::us;
    if (raw == QLatin1String("european"))
        return AirQualityScale::european;
    return std::nullopt;
}

QString AirQualityScales::rawValue(AirQualityScale scale)
{
    // Whatever is not us counts as european, here and in the functions below, so a third scale
    // would need each of them changed.
    return scale == AirQualityScale::us ? QStringLiteral("us") : QStringLiteral("european");
}

int AirQualityScales::level(AirQualityScale scale, double reading)
{
    const auto& bounds = scale == AirQualityScale::us ? usBounds : europeanBounds;
    // On the US scale 50 gives 0, 50.5 gives 1 and 301 passes every bound. A negative reading
    // gives 0; NaN fails each comparison and so ends at 5.
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (reading <= bounds[i])
            return static_cast<int>(i);
    }
    return 5;
}

QString AirQualityScales::label(AirQualityScale scale, int level)
{
    static const std::array<QString, 6> us{QStringLiteral("Good"),      QStringLiteral("Moderate"),
                                           QStringLiteral("Unhealthy for some"), QStringLiteral("Unhealthy"),
                                           QStringLiteral("Very unhealthy"),     QStringLiteral("Hazardous")};
    static const std::array<QString, 6> european{QStringLiteral("Good"), QStringLiteral("Fair"),
                                                 QStringLiteral("Moderate"), QStringLiteral("Poor"),
                                                 QStringLiteral("Very poor"), QStringLiteral("Extremely poor")};
    // Clamped before the cast, since a negative level would turn into a huge index.
    const auto index = static_cast<std::size_t>(std::clamp(level, 0, 5));
    return scale == AirQualityScale::us ? us[index] : european[index];
}

double AirQualityScales::maximum(AirQualityScale scale)
{
    // The same number as the scale's last bound, so readings of level 5 lie above it; the two
    // change together.
    return scale == AirQualityScale::us ? 300 : 100;
}

QString AirQualityScales::shortName(AirQualityScale scale)
{
    return scale == AirQualityScale::us ? QStringLiteral("US AQI") : QStringLiteral("EU AQI");
}

int UVScale::level(double index)
{
    // Rounding comes first, so 2.5 becomes 3 and gives level 1, while 2.4 becomes 2 and gives 0.
    // NaN fails every test and gives 4.
    const double rounded = std::round(index);
    if (rounded < 3)
        return 0;
    if (rounded < 6)
        return 1;
    if (rounded < 8)
        return 2;
    if (rounded < 11)
        return 3;
    return 4;
}

QString UVScale::label(int level)
{
    static const std::array<QString, 5> labels{QStringLiteral("Low"), QStringLiteral("Moderate"),
                                               QStringLiteral("High"), QStringLiteral("Very high"),
                                               QStringLiteral("Extreme")};
    return labels[static_cast<std::size_t>(std::clamp(level, 0, 4))];
}

} // namespace pellandrine
