#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QtGlobal>

#include <functional>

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

    // The text the quiet-hours pickers show for `hour`: that hour of `day` in `zone` as
    // `shortTime` writes a moment ("22:00", "10:00 PM"); an hour the clocks skip that day shows the
    // time they jump to. An hour outside 0 to 23 shows as the number followed by ":00", so a stored
    // value the pickers do not offer is still told as it is.
    [[nodiscard]] static QString hourLabel(qint64 hour, const QDate& day, const QTimeZone& zone,
                                           const std::function<QString(const QDateTime&)>& shortTime);

    bool operator==(const QuietHours&) const = default;
};

} // namespace pellandrine
