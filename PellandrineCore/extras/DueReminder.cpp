/*
 * Turns a task into a tile entry, words its due line and orders such entries. Lateness is settled
 * once, in make, and dueText reads the stored flag, so an entry has to be made again before it can
 * turn overdue.
 */
#include "DueReminder.h"

#include <algorithm>

namespace pellandrine {

DueReminder DueReminder::make(const std::optional<QString>& title, const std::optional<QDateTime>& due,
                              bool dueHasTime, const QDateTime& now, const QTimeZone& zone)
{
    DueReminder out;
    out.title = title.value_or(QStringLiteral("Reminder"));
    if (due && due->isValid()) {
        out.due = due;
        const QDateTime startOfToday = now.toTimeZone(zone).date().startOfDay(zone);
        // A task due on June 5 without an hour, stored as 00:00, is not late at 15:00 that day: it
        // equals the start of today.
        out.isOverdue = dueHasTime ? *due < now : *due < startOfToday;
    }
    return out;
}

QString DueReminder::dueText(const QTimeZone& zone, const std::function<QString(const QDateTime&)>& shortTime) const
{
    if (isOverdue)
        return QStringLiteral("Overdue");
    if (!due || !due->isValid())
        return QStringLiteral("Due today");
    const QTime time = due->toTimeZone(zone).time();
    if (time.hour() == 0 && time.minute() == 0)
        return QStringLiteral("Due today");
    return QStringLiteral("Due ") + shortTime(due->toTimeZone(zone));
}

void DueReminder::sortByDue(QList<DueReminder>& reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), [](const DueReminder& a, const DueReminder& b) {
        // Two undated entries compare false both ways, so the stable sort leaves them in order.
        if (!a.due || !b.due)
            return a.due.has_value() && !b.due.has_value();
        return *a.due < *b.due;
    });
}

} // namespace pellandrine
