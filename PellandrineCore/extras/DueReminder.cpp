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
        out.isOverdue = dueHasTime ? *due < now : *due < startOfToday;
    }
    return out;
}

void DueReminder::sortByDue(QList<DueReminder>& reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), [](const DueReminder& a, const DueReminder& b) {
        if (!a.due || !b.due)
            return a.due.has_value() && !b.due.has_value();
        return *a.due < *b.due;
    });
}

} // namespace pellandrine
