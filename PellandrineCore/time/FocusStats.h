#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace pellandrine::FocusStats {

// A per-day count, by day key.
using History = QMap<QString, qint64>;

// One row of a week of statistics.
struct Day {
    // The start of the day in the zone the row was built in.
    QDateTime date;
    // The day's value in the history, 0 without an entry.
    qint64 count = 0;

    friend bool operator==(const Day&, const Day&) = default;
};

// The rows of the calendar week that holds `date`, from `firstDayOfWeek` on, in day order.
[[nodiscard]] QList<Day> week(const History& history, const QDateTime& date, const QTimeZone& zone,
    Qt::DayOfWeek firstDayOfWeek);

// The entries of `history` whose keys name one of the `keepingDays` days that end with the day of
// `now`; older days, future days and keys that are no day keys go.
[[nodiscard]] History trimmed(const History& history, qint64 keepingDays, const QDateTime& now, const QTimeZone& zone);

} // namespace pellandrine::FocusStats
