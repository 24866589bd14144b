#include "NextWallTime.h"

#include <QtCore/QList>
#include <QtCore/QTime>

#include <algorithm>

namespace pellandrine {

std::optional<QDateTime> wallTimeOn(const QDate& date, int hour, int minute, const QTimeZone& zone)
{
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || !zone.isValid())
        return std::nullopt;
    const QTime time(hour, minute);
    // The wall time read as UTC; each offset the zone uses around that day gives one candidate
    // moment, which is right when the zone shows that wall time at it. Qt's own reading of a time in
    // a gap or an overlap is left alone: it has changed between Qt versions.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    QList<int> offsets;
    for (const qint64 hours : {-36, -24, -12, 0, 12, 24, 36}) {
        const int offset = zone.offsetFromUtc(asUtc.addSecs(hours * 3600));
        if (!offsets.contains(offset))
            offsets.append(offset);
    }
    std::optional<QDateTime> first;
    std::optional<QDateTime> earliestCandidate;
    for (const int offset : offsets) {
        const QDateTime moment = asUtc.addSecs(-qint64(offset));
        if (!earliestCandidate || moment < *earliestCandidate)
            earliestCandidate = moment;
        const QDateTime local = moment.toTimeZone(zone);
        if (local.date() == date && local.time() == time && (!first || moment < *first))
            first = moment;
    }
    if (first)
        return first->toTimeZone(zone);
    // Skipped: the clocks jumped over it at a transition that lies between the candidates.
    const QTimeZone::OffsetData transition = zone.nextTransition(earliestCandidate->addSecs(-1));
    if (!transition.atUtc.isValid())
        return std::nullopt;
    return transition.atUtc.toTimeZone(zone);
}

std::optional<QDateTime> nextWallTime(const QDateTime& after, int hour, int minute, const QTimeZone& zone)
{
    if (!after.isValid())
        return std::nullopt;
    const QDate today = after.toTimeZone(zone).date();
    // Today's may have passed; tomorrow's exists unless a whole day is skipped, as a zone did once
    // when it moved across the date line.
    for (qint64 day = 0; day <= 2; ++day) {
        const std::optional<QDateTime> moment = wallTimeOn(today.addDays(day), hour, minute, zone);
        if (moment && *moment > after)
            return moment;
    }
    return std::nullopt;
}

} // namespace pellandrine
