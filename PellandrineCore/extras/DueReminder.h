#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <functional>
#include <optional>

namespace pellandrine {

// One open task as the reminders tile shows it.
struct DueReminder {
    QString title;
    std::optional<QDateTime> due;
    bool isOverdue = false;

    friend bool operator==(const DueReminder&, const DueReminder&) = default;

    // A task from a calendar: no title gives "Reminder" (an empty one stays empty). A due day
    // without an hour is overdue only once that day is over; a due time, once it has passed.
    [[nodiscard]] static DueReminder make(const std::optional<QString>& title, const std::optional<QDateTime>& due,
                                          bool dueHasTime, const QDateTime& now, const QTimeZone& zone);
    // When it is due, as the tile's second line: "Overdue"; "Due today" without a time or at
    // midnight of `zone` (a day set without an hour); else "Due " and the time as `shortTime`
    // writes it (the app's one short time of day, hours and minutes).
    [[nodiscard]] QString dueText(const QTimeZone& zone, const std::function<QString(const QDateTime&)>& shortTime) const;
    // Earliest due first, undated last; equal dates keep their order.
    static void sortByDue(QList<DueReminder>& reminders);
};

} // namespace pellandrine
