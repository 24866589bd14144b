#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace pellandrine::Streak {

// The run of consecutive days in `days` (day keys) that ends today, or yesterday when today is not
// in the set: a run that ended yesterday still counts in full throughout today.
[[nodiscard]] qint64 current(const QSet<QString>& days, const QDateTime& today, const QTimeZone& zone);

// The longest run of consecutive days in `days`. A key that is not in the canonical form starts and
// lengthens no run.
[[nodiscard]] qint64 longest(const QSet<QString>& days, const QTimeZone& zone);

} // namespace pellandrine::Streak
