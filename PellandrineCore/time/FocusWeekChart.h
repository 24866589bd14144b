#pragma once

#include "FocusStats.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QTimeZone>

namespace pellandrine {

// The focus-statistics tile's chart: one bar per day of the calendar week that holds a moment,
// scaled to the week's busiest day, with the week's total.
struct FocusWeekChart {
    // The tallest bar and the stub every day keeps, in points.
    static constexpr double kFullHeight = 26;
    static constexpr double kStubHeight = 3;
    // The scale never falls below this many sessions, so one session does not fill the bar.
    static constexpr qint64 kMinimumScale = 4;

    enum class Tone {
        // No sessions: a faint stub.
        empty,
        // The day of the moment, with sessions.
        today,
        // Another day with sessions.
        other,
    };

    struct Bar {
        // The start of the day.
        QDateTime date;
        // Sessions that day; a count below zero (a hand-edited history) reads as none.
        qint64 count = 0;
        bool isToday = false;
        double height = kStubHeight;
        Tone tone = Tone::empty;

        friend bool operator==(const Bar&, const Bar&) = default;
    };

    QList<Bar> bars;
    // The week's sessions, held at the largest count rather than overflowing.
    qint64 total = 0;
    qint64 scale = kMinimumScale;

    [[nodiscard]] static FocusWeekChart make(const FocusStats::History& history, const QDateTime& date,
                                             const QTimeZone& zone, Qt::DayOfWeek firstDay);
    // The sample week the widget gallery shows: 4, 6, 3, 5, 2, 1 and 0 sessions on the week's days
    // from its first day, up to and including the day of `date`; nothing for later days.
    [[nodiscard]] static FocusStats::History sample(const QDateTime& date, const QTimeZone& zone,
                                                    Qt::DayOfWeek firstDay);
};

} // namespace pellandrine
