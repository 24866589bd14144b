#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <optional>
#include <utility>

namespace pellandrine {

// The ISO-8601 week of a moment: weeks begin on Monday and week 1 holds the year's first Thursday,
// whatever the user's locale and first weekday.
struct ISOWeek {
    // (week 1 to 53, week-based year) of the moment's day in `zone`; (1, 0) when it cannot be told.
    [[nodiscard]] static std::pair<qint64, qint64> weekAndYear(const QDateTime& moment, const QTimeZone& zone);
    // The week holding the moment, from its Monday's first moment to the next Monday's; nothing
    // when it cannot be formed.
    [[nodiscard]] static std::optional<std::pair<QDateTime, QDateTime>> interval(const QDateTime& moment,
                                                                                  const QTimeZone& zone);
};

} // namespace pellandrine
