#pragma once

#include <QtCore/QDateTime>

namespace pellandrine {

// Seconds from `from` to `to`, negative when `to` is earlier. Worked out in doubles, so no pair
// of dates, however far apart, can overflow.
[[nodiscard]] inline double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return (static_cast<double>(to.toMSecsSinceEpoch()) - static_cast<double>(from.toMSecsSinceEpoch())) / 1000.0;
}

} // namespace pellandrine
