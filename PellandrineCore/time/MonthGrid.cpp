/*
 * Lays a month out as one flat list of cells, padded with zeros at both ends and then cut into
 * sevens. The weekday helpers number the same columns, so they need the firstDay that was given to
 * weeks.
 */
#include "MonthGrid.h"

#include <QtCore/QDate>

namespace pellandrine {

MonthGrid MonthGrid::weeks(const QDateTime& date, const QTimeZone& zone, Qt::DayOfWeek firstDay)
{
    MonthGrid grid;
    if (!date.isValid())
        return grid;
    const QDate day = date.toTimeZone(zone).date();
    if (!day.isValid())
        return grid;
    const QDate first(day.year(), day.month(), 1);
    const int length = first.daysInMonth();
    if (!first.isValid() || length <= 0)
        return grid;
    // Adding 7 keeps the remainder from going negative: a month starting on Wednesday (3) in weeks
    // from Sunday (7) gets (3 - 7 + 7) % 7 = 3 empty cells.
    const int lead = (first.dayOfWeek() - int(firstDay) + 7) % 7;
    QList<int> cells(lead, 0);
    for (int n = 1; n <= length; ++n)
        cells.append(n);
    // Without this padding the last row could be shorter than seven cells.
    while (cells.size() % 7 != 0)
        cells.append(0);
    for (qsizetype i = 0; i < cells.size(); i += 7)
        grid.rows.append(cells.mid(i, 7));
    return grid;
}

double MonthGrid::rowHeight() const
{
    return rows.size() < 6 ? kRowHeight : kTightRowHeight;
}

int MonthGrid::weekdayIndex(int column, Qt::DayOfWeek firstDay)
{
    // Qt counts Monday as 1 and Sunday as 7; Sunday's index is 0.
    return ((int(firstDay) % 7) + column % 7 + 7) % 7;
}

bool MonthGrid::isWeekendColumn(int column, Qt::DayOfWeek firstDay)
{
    const int index = weekdayIndex(column, firstDay);
    return index == 0 || index == 6;
}

} // namespace pellandrine
