/*
 * Words an age in the largest unit that fits, passing a truncated count to a helper that handles
 * the singular. Months count as 30 days and years as 365.
 */
#include "RelativeAge.h"

namespace pellandrine {

namespace {

// For a count of 1, `last` wins over `single`, so callers give at least one of them.
QString relativeAgeUnits(qint64 count, const char* unit, const char* single, const char* last)
{
    if (count == 1)
        return QString::fromLatin1(last ? last : single);
    return QStringLiteral("%1 %2s ago").arg(count).arg(QString::fromLatin1(unit));
}

} // namespace

QString relativeAge(const QDateTime& moment, const QDateTime& now)
{
    const qint64 seconds = moment.secsTo(now);
    if (seconds < 1)
        return QStringLiteral("now");
    if (seconds < 60)
        return relativeAgeUnits(seconds, "second", "1 second ago", nullptr);
    if (seconds < 3600)
        return relativeAgeUnits(seconds / 60, "minute", "1 minute ago", nullptr);
    if (seconds < 86400)
        return relativeAgeUnits(seconds / 3600, "hour", "1 hour ago", nullptr);
    // Spans of 24 hours, not calendar days: 23 hours reads "23 hours ago" even across midnight.
    const qint64 days = seconds / 86400;
    if (days < 7)
        return relativeAgeUnits(days, "day", nullptr, "yesterday");
    if (days < 30)
        return relativeAgeUnits(days / 7, "week", nullptr, "last week");
    // 364 days gives 364 / 30 = 12, "12 months ago".
    if (days < 365)
        return relativeAgeUnits(days / 30, "month", nullptr, "last month");
    return relativeAgeUnits(days / 365, "year", nullptr, "last year");
}

} // namespace pellandrine
