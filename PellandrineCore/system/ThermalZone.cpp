/*
 * Reads temperatures and trip kinds from text, then judges each zone against its own trips and
 * keeps the highest level found. Missing data stays an empty optional throughout, so it is never
 * mistaken for a cool zone.
 */
#include "ThermalZone.h"

#include "ProcText.h"

#include <limits>

namespace pellandrine {

std::optional<qint64> ThermalZone::parseTemperature(QByteArrayView text)
{
    QByteArrayView field = ProcText::trimmed(text);
    const bool negative = field.startsWith('-');
    if (negative)
        field = field.sliced(1);
    const auto magnitude = ProcText::number(field);
    // The limit makes both the conversion and the negation below fit in 64 signed bits.
    if (!magnitude || *magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return negative ? -qint64(*magnitude) : qint64(*magnitude);
}

ThermalZone::TripKind ThermalZone::parseTripKind(QByteArrayView text)
{
    const QByteArrayView kind = ProcText::trimmed(text);
    if (kind == "active")
        return TripKind::active;
    if (kind == "passive")
        return TripKind::passive;
    if (kind == "hot")
        return TripKind::hot;
    if (kind == "critical")
        return TripKind::critical;
    return TripKind::other;
}

std::optional<ThermalLevel> ThermalZone::level() const
{
    if (!milliCelsius)
        return std::nullopt;
    std::optional<qint64> throttle;
    std::optional<qint64> shutdown;
    for (const Trip& trip : trips) {
        // A trip at or below 0 °C is a firmware's placeholder, not a limit.
        if (trip.milliCelsius <= 0)
            continue;
        // The lowest trip of each group wins, whatever order they come in.
        if (trip.kind == TripKind::passive || trip.kind == TripKind::hot)
            throttle = throttle ? std::min(*throttle, trip.milliCelsius) : trip.milliCelsius;
        else if (trip.kind == TripKind::critical)
            shutdown = shutdown ? std::min(*shutdown, trip.milliCelsius) : trip.milliCelsius;
    }
    if (!throttle && !shutdown)
        return std::nullopt;
    const qint64 temperature = *milliCelsius;
    // Tested from the hottest down, since a critical temperature usually passes the lower limits
    // too. With throttling at 85000 and shutdown at 100000, 90000 is serious, 75000 fair and 74999
    // nominal. A zone with only a critical trip goes straight from nominal to critical.
    if (shutdown && temperature >= *shutdown)
        return ThermalLevel::critical;
    if (throttle && temperature >= *throttle)
        return ThermalLevel::serious;
    if (throttle && temperature >= *throttle - fairMarginMilliCelsius)
        return ThermalLevel::fair;
    return ThermalLevel::nominal;
}

std::optional<ThermalLevel> ThermalZone::levelOf(const QList<ThermalZone>& zones)
{
    std::optional<ThermalLevel> highest;
    for (const ThermalZone& zone : zones) {
        const auto level = zone.level();
        // Zones without a level are passed over and cannot lower the result.
        if (level && (!highest || *level > *highest))
            highest = level;
    }
    return highest;
}

} // namespace pellandrine
