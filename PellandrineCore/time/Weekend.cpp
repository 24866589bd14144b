/*
 * Places a moment in its week by first finding the Monday 00:00 that ends it, then counting back
 * from that Monday's date to the weekend's start and the week's start. Each boundary is formed by
 * wallTimeOn in the given zone, and one that is missing leads to the fallback.
 */
#include "Weekend.h"

#include "NextWallTime.h"

#include <algorithm>
#include <optional>

namespace pellandrine {

Weekend Weekend::status(const QDateTime& now, const QTimeZone& zone, int startHour)
{
    Weekend fallback;
    fallback.startsAt = now;
    if (!now.isValid() || !zone.isValid())
        return fallback;
    const QDate today = now.toTimeZone(zone).date();
    // The first Monday 00:00 strictly after now: today's when now is before it (only when the
    // clocks skip midnight), else one of the next seven days'.
    std::optional<QDateTime> monday;
    // Day 7 is reached when today is a Monday whose midnight has already passed.
    for (int day = 0; day <= 7 && !monday; ++day) {
        const QDate date = today.addDays(day);
        if (date.dayOfWeek() != Qt::Monday)
            continue;
        const std::optional<QDateTime> start = wallTimeOn(date, 0, 0, zone);
        if (start && *start > now)
            monday = start;
    }
    if (!monday)
        return fallback;
    const QDate mondayDate = monday->toTimeZone(zone).date();
    const std::optional<QDateTime> weekendStart = wallTimeOn(mondayDate.addDays(-3), startHour, 0, zone);
    const std::optional<QDateTime> weekStart = wallTimeOn(mondayDate.addDays(-7), 0, 0, zone);
    if (!weekendStart || !weekStart)
        return fallback;
    Weekend result;
    if (now >= *weekendStart) {
        result.isWeekend = true;
        result.endsAt = *monday;
        return result;
    }
    result.startsAt = *weekendStart;
    const qint64 length = weekStart->msecsTo(*weekendStart);
    // With a Friday 18:00 start the span is 114 hours, so Wednesday 09:00, 57 hours in, gives 0.5
    // when no clock change intervenes.
    result.progress = length > 0 ? std::clamp(double(weekStart->msecsTo(now)) / double(length), 0.0, 1.0) : 0.0;
    return result;
}

} // namespace pellandrine
