#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace pellandrine {

// The moment as seconds since 1970 in the shortest decimal form that reads back as the same
// double, never in exponent form, with at least one digit after the point ("1715000000.0",
// "1715000000.25"). Ids built from it (calendar events, notices) stay the same for the same
// moment across launches.
[[nodiscard]] QString epochSecondsText(const QDateTime& moment);

} // namespace pellandrine
