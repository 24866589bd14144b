/*
 * Measures how far a moment lies through its day or year, and turns fractions and days of the
 * month into whole percentages. The day and year use elapsed time between two boundaries, while
 * the month counts calendar days.
 */
#include "PeriodProgress.h"

#include "NextWallTime.h"

#include <cmath>
#include <limits>
#include <optional>

namespace pellandrine {

double PeriodProgress::fraction(Period period, const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid() || !zone.isValid())
        return 0;
    const QDate day = date.toTimeZone(zone).date();
    const QDate first = period == Period::day ? day : QDate(day.year(), 1, 1);
    const QDate next = period == Period::day ? day.addDays(1) : QDate(day.year() + 1, 1, 1);
    // Each period starts at the first moment of its first day, also when midnight is skipped.
    const std::optional<QDateTime> start = wallTimeOn(first, 0, 0, zone);
    const std::optional<QDateTime> end = wallTimeOn(next, 0, 0, zone);
    if (!start || !end || *end <= *start)
        return 0;
    // Noon on a day that lost an hour in the morning gives 11 / 23, about 0.48.
    return double(start->msecsTo(date)) / double(start->msecsTo(*end));
}

int PeriodProgress::monthDayCount(const QDate& day)
{
    return day.isValid() ? day.daysInMonth() : 30;
}

int PeriodProgress::monthPercent(const QDate& day)
{
    // Today counts as gone by, so the month's last day gives 100.
    return day.isValid() ? day.day() * 100 / monthDayCount(day) : 0;
}

int PeriodProgress::wholePercent(double fraction)
{
    const double percent = std::trunc(fraction * 100);
    // Checked before the limits, because converting a NaN or an out-of-range double to int is
    // undefined.
    if (!std::isfinite(percent))
        return 0;
    if (percent >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (percent <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(percent);
}

} // namespace pellandrine
