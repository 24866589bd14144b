#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// One open task (VTODO) of a calendar: neither completed nor cancelled.
struct CalendarStoreTask {
    // Nothing when the task has no SUMMARY at all.
    std::optional<QString> title;
    // A due day is the start of that day in the user's time zone, with `dueHasTime` false.
    std::optional<QDateTime> due;
    bool dueHasTime = false;

    friend bool operator==(const CalendarStoreTask&, const CalendarStoreTask&) = default;
};

} // namespace quorvelle
