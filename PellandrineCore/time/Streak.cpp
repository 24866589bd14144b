/*
 * Counts runs of consecutive days by stepping from date to date and looking up each day's key in
 * the set. current walks backwards from today or yesterday, while longest walks forwards from the
 * start of each run.
 */
#include "Streak.h"

#include "DayKey.h"

#include <algorithm>
#include <optional>

namespace pellandrine::Streak {

namespace {

// Days in `days` from `from` on, one step of `direction` days at a time.
qint64 streakRunFrom(const QSet<QString>& days, QDateTime from, int direction, const QTimeZone& zone)
{
    qint64 run = 0;
    std::optional<QDateTime> cursor = from;
    while (cursor && days.contains(dayKey(*cursor, zone))) {
        ++run;
        cursor = movedByDays(*cursor, direction, zone);
    }
    return run;
}

} // namespace

qint64 current(const QSet<QString>& days, const QDateTime& today, const QTimeZone& zone)
{
    std::optional<QDateTime> cursor = today;
    if (!days.contains(dayKey(today, zone)))
        cursor = movedByDays(today, -1, zone);
    return cursor ? streakRunFrom(days, *cursor, -1, zone) : 0;
}

qint64 longest(const QSet<QString>& days, const QTimeZone& zone)
{
    qint64 best = 0;
    for (const QString& key : days) {
        const auto date = dateFromDayKey(key, zone);
        if (!date)
            continue;
        const auto previous = movedByDays(*date, -1, zone);
        // A day whose predecessor is present lies inside a run, so each run is walked once: days
        // 1, 2, 3 and 7 start walks at 1 and 7, giving 3.
        if (!previous || days.contains(dayKey(*previous, zone)))
            continue;
        best = std::max(best, streakRunFrom(days, *date, 1, zone));
    }
    return best;
}

} // namespace pellandrine::Streak
