/*
 * Converts durations between units, pinning results that would leave the integer range.
 */
#include "SaturatingDuration.h"

#include <cmath>
#include <limits>

namespace pellandrine::SaturatingDuration {

qint64 secondsOfMinutes(qint64 minutes)
{
    qint64 seconds = 0;
    // The builtin returns true on overflow; the sign of `minutes` then tells which limit was
    // passed.
    if (__builtin_mul_overflow(minutes, qint64(60), &seconds))
        return minutes < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return seconds;
}

qint64 millisecondsOf(double seconds)
{
    // A power of two is exact as a double, so the comparisons before the cast are exact too.
    constexpr qint64 bound = qint64(1) << 62;
    if (std::isnan(seconds))
        return 0;
    const double milliseconds = std::trunc(seconds * 1000.0);
    if (milliseconds >= double(bound))
        return bound;
    if (milliseconds <= -double(bound))
        return -bound;
    return qint64(milliseconds);
}

} // namespace pellandrine::SaturatingDuration
