#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace quorvelle {

// One event (or one occurrence of a recurring event) as a calendar source holds it, before the
// calendar model applies its defaults. Times are absolute; an all-day event runs from the start
// of its first day to the start of the day after its last, in the user's time zone.
struct CalendarStoreEvent {
    // The event's identifier in its calendar (iCalendar UID); empty when it has none.
    QString identifier;
    std::optional<QString> title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    // The colour of the event's calendar, when the calendar names one.
    std::optional<QColor> color;
    std::optional<QString> url;
    std::optional<QString> location;
    std::optional<QString> notes;

    friend bool operator==(const CalendarStoreEvent&, const CalendarStoreEvent&) = default;
};

} // namespace quorvelle
