/*
 * Gives the ISO week number of a moment and the span of that week, both taken from the calendar
 * date the moment has in the zone.
 */
#include "ISOWeek.h"

#include "NextWallTime.h"

namespace pellandrine {

std::pair<qint64, qint64> ISOWeek::weekAndYear(const QDateTime& moment, const QTimeZone& zone)
{
    if (!moment.isValid() || !zone.isValid())
        return {1, 0};
    // QDate's week number is the ISO one; the locale plays no part in it.
    int year = 0;
    const int week = moment.toTimeZone(zone).date().weekNumber(&year);
    if (week < 1)
        return {1, 0};
    return {week, year};
}

std::optional<std::pair<QDateTime, QDateTime>> ISOWeek::interval(const QDateTime& moment, const QTimeZone& zone)
{
    if (!moment.isValid() || !zone.isValid())
        return std::nullopt;
    const QDate day = moment.toTimeZone(zone).date();
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so a Thursday goes back 1 − 4 = −3 days.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    const std::optional<QDateTime> start = wallTimeOn(monday, 0, 0, zone);
    // Formed from its own date rather than by adding 168 hours, so a week with a clock change
    // still ends at its Monday.
    const std::optional<QDateTime> end = wallTimeOn(monday.addDays(7), 0, 0, zone);
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

} // namespace pellandrine
