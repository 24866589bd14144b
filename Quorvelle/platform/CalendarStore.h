#pragma once

#include "CalendarStoreEvent.h"
#include "CalendarStoreTask.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <optional>

namespace quorvelle {

// The user's calendars. Reading can take a while (calendar files come in every size), so answers
// arrive later, on the main thread, in the order they were asked for; an answer whose `context`
// is gone by then is dropped.
class CalendarStore : public QObject {
    Q_OBJECT
public:
    // Nothing when no calendar could be found and read: the store then grants no access.
    using Events = std::optional<QList<CalendarStoreEvent>>;
    // Nothing when no calendar could be found and read.
    using Tasks = std::optional<QList<CalendarStoreTask>>;

    using QObject::QObject;
    ~CalendarStore() override = default;

    // Every event of every calendar that overlaps [start, end), occurrences of recurring events
    // included, in no particular order.
    virtual void fetchEvents(
        const QDateTime& start, const QDateTime& end, QObject* context, std::function<void(Events)> done)
        = 0;
    // The open tasks of every calendar due before `before`, in the order the calendars hold them.
    virtual void fetchTasks(const QDateTime& before, QObject* context, std::function<void(Tasks)> done) = 0;
    // What the last look for calendars found: nothing before the first look, then whether any
    // calendar was found and read.
    [[nodiscard]] virtual std::optional<bool> foundCalendars() const = 0;
    // Looks for calendars again; `done` learns whether any was found.
    virtual void requestAccess(QObject* context, std::function<void(bool granted)> done) = 0;
    // Brings the desktop's calendar application forward; tells calendarApplicationMissing when
    // there is none.
    virtual void showCalendarApplication() = 0;

signals:
    // Something in a calendar changed: fetch again.
    void changed();
    // showCalendarApplication found no calendar application to bring forward.
    void calendarApplicationMissing();
};

} // namespace quorvelle
