#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <optional>

namespace pellandrine {

// Which days of a month carry at least one event, for the month calendar's marks.
class MonthDays {
public:
    // [start, end): the start of the month's first day and of the next month's, in the zone.
    struct Month {
        QDateTime start;
        QDateTime end;
    };
    struct Span {
        QDateTime start;
        QDateTime end;
    };

    // The month that holds `date` in `zone`; nothing when the zone cannot give its first day.
    [[nodiscard]] static std::optional<Month> monthOf(const QDateTime& date, const QTimeZone& zone);

    // The day-of-month numbers the spans touch within the month. A span marks the day it starts on
    // (or the month's first day, when it starts earlier) and every later day that begins before it
    // ends: an event ending at midnight marks nothing more. Spans outside the month mark nothing.
    [[nodiscard]] static QSet<int> mark(const QList<Span>& spans, const Month& month, const QTimeZone& zone);
};

} // namespace pellandrine
