#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <optional>

namespace pellandrine {

// The name of the day that holds `date` in `zone`: its year, month and day as "%04d-%02d-%02d".
// Every per-day map and set keys its days by this text.
[[nodiscard]] QString dayKey(const QDateTime& date, const QTimeZone& zone);

// `date` moved by `days` calendar days in `zone`: the same wall-clock time on the other day, so a
// day across a change of clocks is 23 or 25 hours long. Nothing when the result is not a date.
[[nodiscard]] std::optional<QDateTime> movedByDays(const QDateTime& date, qint64 days, const QTimeZone& zone);

// The keys of the `count` days that end with the day of `end`, oldest first; none for a count of 0
// or less.
[[nodiscard]] QStringList dayKeys(qint64 count, const QDateTime& end, const QTimeZone& zone);

// Noon in `zone` of the day a key names. The key's pieces between hyphens must read as three
// decimal integers (a leading "+" allowed); anything else, or a day the calendar has not (month 13,
// 30 February), gives nothing.
[[nodiscard]] std::optional<QDateTime> dateFromDayKey(const QString& key, const QTimeZone& zone);

} // namespace pellandrine
