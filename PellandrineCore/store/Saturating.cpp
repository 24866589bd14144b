#include "Saturating.h"

#include <cmath>
#include <limits>

namespace pellandrine::Saturating {

qint64 toInt64(double value, qint64 fallback) noexcept
{
    if (!std::isfinite(value))
        return fallback;
    // 2^63 is exactly representable; every double below it (and at or above -2^63) converts.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace pellandrine::Saturating
