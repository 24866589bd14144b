/*
 * Picks one of three wordings by how far the start lies from `now`.
 */
#include "NextEventTime.h"

#include "time/TimeOfDay.h"
#include <PellandrineCore/time/DateNames.h>

namespace quorvelle {

QString NextEventTime::format(
    const QDateTime& start, const QDateTime& end, const QDateTime& now, const QLocale& locale, const QTimeZone& zone)
{
    const auto shortTime = [&](const QDateTime& moment) { return TimeOfDay::shortTime(moment, locale, zone); };
    if (start <= now)
        return QStringLiteral("Now \u00B7 until ") + shortTime(end);
    // Whole minutes, cut towards zero: 59 min 59 s is still "In 59 min".
    const qint64 minutes = now.msecsTo(start) / 60'000;
    // A start 30 s away gives 0 and reads "In 0 min"; one exactly 3,600,000 ms away gives 60, the
    // first value to show the weekday.
    if (minutes > 59) {
        // The weekday must come from the same zone as the time beside it: Friday 23:30 UTC is
        // Saturday at UTC+1.
        const QDateTime local = start.toTimeZone(zone);
        return pellandrine::DateNames::english().dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + shortTime(start);
    }
    return QStringLiteral("In ") + QString::number(minutes) + QStringLiteral(" min \u00B7 ") + shortTime(start);
}

} // namespace quorvelle
