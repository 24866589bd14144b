/*
 * Adapts the doubles that QML passes to the integer, list and optional arguments of the
 * PellandrineCore functions, which do the formatting and the arithmetic. The byte texts fetch the
 * user's number locale anew on each call, and no method here keeps state, so calls may come in any
 * order.
 */
#include "TileFigures.h"

#include "time/UserLocale.h"

#include <PellandrineCore/system/ByteCount.h>
#include <PellandrineCore/system/SystemFigures.h>
#include <PellandrineCore/time/SparklineOutline.h>

#include <algorithm>
#include <cmath>

namespace quorvelle {

using pellandrine::ByteCount;

namespace {

// QML numbers are doubles; a byte count is whole.
qint64 wholeBytes(double bytes)
{
    if (std::isnan(bytes))
        return 0;
    // The fraction is dropped, so 1536.9 gives 1536. The bounds lie just inside the qint64 range,
    // since casting a double beyond it, infinity included, is undefined.
    return qint64(std::clamp(std::trunc(bytes), -9.2e18, 9.2e18));
}

} // namespace

QString TileFigures::byteCount(double bytes) const
{
    return ByteCount::format(wholeBytes(bytes), UserLocale::numbers());
}

QString TileFigures::byteCountNumber(double bytes) const
{
    return ByteCount::of(wholeBytes(bytes), UserLocale::numbers()).count;
}

QString TileFigures::byteCountUnit(double bytes) const
{
    return ByteCount::of(wholeBytes(bytes), UserLocale::numbers()).unit;
}

QString TileFigures::rate(double bytesPerSecond) const
{
    return ByteCount::rate(bytesPerSecond, UserLocale::numbers());
}

int TileFigures::percent(double fraction) const
{
    return pellandrine::SystemFigures::percent(fraction);
}

bool TileFigures::isGaugeHigh(double fraction) const
{
    return pellandrine::SystemFigures::isGaugeHigh(fraction);
}

double TileFigures::memoryFraction(double usedBytes, double totalBytes) const
{
    // Zero stands first on purpose: std::max then returns it for NaN as well as for a negative,
    // neither of which converts to an unsigned integer.
    return pellandrine::SystemFigures::memoryFraction(quint64(std::max(0.0, usedBytes)),
                                                      quint64(std::max(0.0, totalBytes)));
}

double TileFigures::diskUsedFraction(double freeBytes, double totalBytes) const
{
    return pellandrine::SystemFigures::diskUsedFraction(wholeBytes(freeBytes), wholeBytes(totalBytes));
}

bool TileFigures::isDiskNearlyFull(double usedFraction) const
{
    return pellandrine::SystemFigures::isDiskNearlyFull(usedFraction);
}

double TileFigures::chartScale(const QVariantList& series, const QVariant& maximum) const
{
    QList<QList<double>> values;
    values.reserve(series.size());
    for (const QVariant& one : series) {
        QList<double> points;
        // A value that does not convert to a number becomes a point at 0.
        for (const QVariant& value : one.toList())
            points.append(value.toDouble());
        values.append(points);
    }
    bool isNumber = false;
    const double given = maximum.toDouble(&isNumber);
    // A maximum of 0 still counts as given; undefined, null and NaN do not.
    const bool hasMaximum = maximum.isValid() && !maximum.isNull() && isNumber && !std::isnan(given);
    return pellandrine::SparklineOutline::scale(values, hasMaximum ? std::optional<double>(given) : std::nullopt);
}

} // namespace quorvelle
