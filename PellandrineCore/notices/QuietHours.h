#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QtGlobal>

namespace pellandrine {

// The hours of the day (0 to 23) in which Buddy keeps quiet: from startHour, up to but not
// including endHour, across midnight when startHour is the later one. The hours come from the
// settings as stored, unclamped.
struct QuietHours {
    qint64 startHour = 0;
    qint64 endHour = 0;

    // Whether the hour of `date` in `zone` lies in the window; minutes do not matter, and equal
    // ends make a window that never applies.
    [[nodiscard]] bool contains(const QDateTime& date, const QTimeZone& zone) const;

    bool operator==(const QuietHours&) const = default;
};

} // namespace pellandrine
