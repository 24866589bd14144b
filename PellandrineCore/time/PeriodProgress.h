#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

namespace pellandrine {

// How much of the current day, month or year has gone by, for the progress tiles.
struct PeriodProgress {
    enum class Period { day, year };

    // The part of the period holding `date` (its calendar day or year in `zone`) that lies before
    // it, in real elapsed seconds: a day on which the clocks change lasts 23 or 25 hours. 0 when the
    // period cannot be formed. Not clamped.
    [[nodiscard]] static double fraction(Period period, const QDateTime& date, const QTimeZone& zone);
    // The number of days of the month holding `day`; 30 when it cannot be told.
    [[nodiscard]] static int monthDayCount(const QDate& day);
    // The day's number times 100 over the month's length, truncated (day 10 of 31 gives 32).
    [[nodiscard]] static int monthPercent(const QDate& day);
    // A fraction as a whole percentage, truncated toward zero (0.999 gives 99); 0 for one that is
    // not finite.
    [[nodiscard]] static int wholePercent(double fraction);
};

} // namespace pellandrine
