/*
 * Stateless sums and limits for gauges, with fallbacks for unknown totals.
 */
#include "SystemFigures.h"

#include <algorithm>
#include <cmath>

namespace pellandrine::SystemFigures {

int percent(double fraction)
{
    const double value = std::trunc(fraction * 100);
    // Clamping does not remove a NaN, and converting one to int is undefined; infinities do get
    // clamped.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -1e9, 1e9));
}

bool isGaugeHigh(double fraction)
{
    // Strictly above: exactly 0.85 is not high.
    return fraction > 0.85;
}

double memoryFraction(quint64 usedBytes, quint64 totalBytes)
{
    return totalBytes == 0 ? 0 : double(usedBytes) / double(totalBytes);
}

double diskUsedFraction(qint64 freeBytes, qint64 totalBytes)
{
    return totalBytes >= 1 ? 1 - double(freeBytes) / double(totalBytes) : 0;
}

bool isDiskNearlyFull(double usedFraction)
{
    return usedFraction > 0.9;
}

} // namespace pellandrine::SystemFigures
