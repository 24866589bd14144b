#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QTimeZone>

namespace pellandrine {

// A month laid out in weeks for a calendar whose weeks begin on a given day: rows of seven cells,
// each a day number or empty (0), the first row led by as many empty cells as the month's first
// day lies after the week's first day.
struct MonthGrid {
    // Row heights of the month tile, in points: a six-row month is packed tighter.
    static constexpr double kRowHeight = 8.8;
    static constexpr double kTightRowHeight = 7.4;

    // Seven cells a row; 4 to 6 rows for a valid date, none otherwise.
    QList<QList<int>> rows;

    // The grid of the month that holds `date` in `zone`.
    [[nodiscard]] static MonthGrid weeks(const QDateTime& date, const QTimeZone& zone, Qt::DayOfWeek firstDay);

    // 8.8 points below six rows, 7.4 with six.
    [[nodiscard]] double rowHeight() const;

    // The weekday of `column` (0 to 6) as an index from Sunday (0) to Saturday (6).
    [[nodiscard]] static int weekdayIndex(int column, Qt::DayOfWeek firstDay);
    // Saturday's and Sunday's columns, wherever the week begins.
    [[nodiscard]] static bool isWeekendColumn(int column, Qt::DayOfWeek firstDay);

    friend bool operator==(const MonthGrid&, const MonthGrid&) = default;
};

} // namespace pellandrine
