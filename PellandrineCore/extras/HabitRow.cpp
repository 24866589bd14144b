/*
 * Builds the text of a habit's row from its set of day keys: detail joins the week's marks with
 * the current and the longest streak.
 */
#include "HabitRow.h"

#include <PellandrineCore/system/CountText.h>
#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/Streak.h>

#include <QtCore/QStringList>

namespace pellandrine::HabitRow {

QString weekMarks(const QSet<QString>& days, const QDateTime& now, const QTimeZone& zone)
{
    QString marks;
    for (const QString& key : dayKeys(7, now, zone))
        marks += days.contains(key) ? QChar(0x25CF) : QChar(0x25CB);
    return marks;
}

QString streakText(qint64 days)
{
    return countText(days, u"day", u"days");
}

QString detail(const QSet<QString>& days, const QDateTime& now, const QTimeZone& zone)
{
    // The longest run takes no `now`, as it depends on the recorded days alone; the current one
    // changes with the moment.
    return weekMarks(days, now, zone) + QStringLiteral("   ") + streakText(Streak::current(days, now, zone))
        + QStringLiteral(" in a row \u00B7 best ") + QString::number(Streak::longest(days, zone));
}

} // namespace pellandrine::HabitRow
