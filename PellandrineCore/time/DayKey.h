#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace pellandrine {

// The name of the day that holds `date` in `zone`: its year, month and day as "%04d-%02d-%02d".
// Every per-day map and set keys its days by this text.
[[nodiscard]] QString dayKey(const QDateTime& date, const QTimeZone& zone);

} // namespace pellandrine
