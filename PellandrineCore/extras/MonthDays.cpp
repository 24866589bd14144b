#include "MonthDays.h"

#include <algorithm>

namespace pellandrine {

std::optional<MonthDays::Month> MonthDays::monthOf(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid())
        return std::nullopt;
    const QDate day = date.toTimeZone(zone).date();
    const QDate first(day.year(), day.month(), 1);
    const QDateTime start = first.startOfDay(zone);
    const QDateTime end = first.addMonths(1).startOfDay(zone);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return Month{start, end};
}

QSet<int> MonthDays::mark(const QList<Span>& spans, const Month& month, const QTimeZone& zone)
{
    QSet<int> days;
    for (const Span& span : spans) {
        if (!span.start.isValid())
            continue;
        const QDateTime end = span.end.isValid() ? std::max(span.end, span.start) : span.start;
        // An event that ends as the month begins lies wholly before it (one of no length at that
        // moment still marks the first day).
        if (span.start >= month.end || end < month.start || (end == month.start && span.start < end))
            continue;
        const QDateTime limit = std::min(end, month.end);
        QDate day = std::max(span.start, month.start).toTimeZone(zone).date();
        days.insert(day.day());
        // At most the month's days: the limit lies within the month.
        for (day = day.addDays(1); day.isValid(); day = day.addDays(1)) {
            const QDateTime dayStart = day.startOfDay(zone);
            if (!dayStart.isValid() || dayStart >= limit)
                break;
            days.insert(day.day());
        }
    }
    return days;
}

} // namespace pellandrine
