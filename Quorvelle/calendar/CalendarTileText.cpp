/*
 * Words a moment for the week and agenda tiles. Month and weekday names are always English, while
 * day numbers, clock times and the fallback first weekday follow the user's locale.
 */
#include "CalendarTileText.h"

#include "time/TimeOfDay.h"
#include "time/UserLocale.h"

#include <PellandrineCore/time/WeekStart.h>

#include <QtCore/QTimeZone>
#include <PellandrineCore/time/DateNames.h>

namespace quorvelle {

QString CalendarTileText::monthName(const QDateTime& now) const
{
    return pellandrine::DateNames::english().standaloneMonthName(now.toLocalTime().date().month(), QLocale::LongFormat);
}

QVariantList CalendarTileText::weekDays(const QDateTime& now, int firstDay) const
{
    const QLocale locale = UserLocale::time();
    // Qt counts Monday as 1 and Sunday as 7, so 0 or 8 takes the locale's first day instead of
    // being cast to a weekday that does not exist.
    const Qt::DayOfWeek first = firstDay >= 1 && firstDay <= 7 ? Qt::DayOfWeek(firstDay) : locale.firstDayOfWeek();
    return weekDaysIn(now, first, locale);
}

QString CalendarTileText::eventTime(const QDateTime& start, bool isAllDay) const
{
    if (isAllDay)
        return QStringLiteral("All day");
    return TimeOfDay::shortTime(start, UserLocale::time(), QTimeZone::systemTimeZone());
}

QVariantList CalendarTileText::weekDaysIn(const QDateTime& now, Qt::DayOfWeek firstDay, const QLocale& locale)
{
    // The date is read after conversion to local time: 23:30 UTC on the 4th is already the 5th at
    // UTC+1, and the 5th must be marked as today.
    const QDate today = now.toLocalTime().date();
    QVariantList days;
    for (const QDate& day : pellandrine::weekDays(today, firstDay))
        days.append(QVariantMap{{QStringLiteral("weekday"), pellandrine::DateNames::english().dayName(day.dayOfWeek(), QLocale::ShortFormat)},
                                {QStringLiteral("day"), locale.toString(day.day())},
                                {QStringLiteral("isToday"), day == today}});
    return days;
}

} // namespace quorvelle
