#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <optional>

namespace pellandrine {

// The moment a wall-clock time (hour, minute, second 0) falls on `date` in `zone`. A time skipped
// when the clocks go forward gives the first moment after the skip (the next time that exists); a
// time that comes twice when they go back gives its first passing. Nothing for an hour outside 0-23
// or a minute outside 0-59.
[[nodiscard]] std::optional<QDateTime> wallTimeOn(const QDate& date, int hour, int minute, const QTimeZone& zone);

// The first such moment strictly after `after`: today's when it is still ahead, else a later day's.
[[nodiscard]] std::optional<QDateTime> nextWallTime(const QDateTime& after, int hour, int minute,
                                                    const QTimeZone& zone);

} // namespace pellandrine
