/*
 * Reads and prunes a per-day history whose keys are the texts dayKey() gives. week() looks its
 * days up by key, and trimmed() copies the entries inside a window of keys into a new map, so the
 * history passed in stays unchanged.
 */
#include "FocusStats.h"

#include "DayKey.h"

#include <QtCore/QDate>
#include <QtCore/QSet>

namespace pellandrine::FocusStats {

QList<Day> week(const History& history, const QDateTime& date, const QTimeZone& zone, Qt::DayOfWeek firstDayOfWeek)
{
    QList<Day> rows;
    const QDate day = date.toTimeZone(zone).date();
    if (!day.isValid())
        return rows;
    // Adding 7 keeps the remainder from going negative: for a Wednesday (3) in weeks from Sunday
    // (7), (3 − 7 + 7) % 7 = 3 days back.
    const QDate first = day.addDays(-((day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7));
    for (int i = 0; i < 7; ++i) {
        // The start of each day on its own: a day that begins after a skipped midnight starts late.
        const QDateTime start = first.addDays(i).startOfDay(zone);
        if (!start.isValid())
            continue;
        rows.append({start, history.value(dayKey(start, zone), 0)});
    }
    return rows;
}

History trimmed(const History& history, qint64 keepingDays, const QDateTime& now, const QTimeZone& zone)
{
    const QStringList window = dayKeys(keepingDays, now, zone);
    const QSet<QString> kept(window.cbegin(), window.cend());
    History result;
    for (auto it = history.cbegin(); it != history.cend(); ++it) {
        if (kept.contains(it.key()))
            result.insert(it.key(), it.value());
    }
    return result;
}

} // namespace pellandrine::FocusStats
