/*
 * Finds a week's first day by stepping back from a date, then builds the week forward from it.
 */
#include "WeekStart.h"

namespace pellandrine {

QDate weekStart(QDate day, Qt::DayOfWeek firstDay)
{
    if (!day.isValid())
        return day;
    // Adding 7 keeps the remainder from going negative: Monday (1) with weeks from Sunday (7)
    // steps back 1.
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

QList<QDate> weekDays(QDate day, Qt::DayOfWeek firstDay)
{
    const QDate start = weekStart(day, firstDay);
    QList<QDate> days;
    if (!start.isValid())
        return days;
    for (int i = 0; i < 7; ++i)
        days.append(start.addDays(i));
    return days;
}

} // namespace pellandrine
