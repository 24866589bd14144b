#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <functional>
#include <utility>

namespace pellandrine {

// How the notice rules read and write moments: the time zone that decides hours and days, and
// the user's locale's wording of times and byte counts. Handed in, so the rules never depend on
// the machine's own clock settings.
struct BuddyCalendar {
    using DateText = std::function<QString(const QDateTime&)>;
    using BytesText = std::function<QString(qint64)>;

    BuddyCalendar(QTimeZone zone, DateText shortTime, DateText weekdayTime, BytesText byteCount)
        : zone(std::move(zone))
        , shortTime(std::move(shortTime))
        , weekdayTime(std::move(weekdayTime))
        , byteCount(std::move(byteCount))
    {
    }

    QTimeZone zone;
    // A time of day alone in the locale's short style ("14:05", "2:05 PM").
    DateText shortTime;
    // The full weekday name with the hour and minute in the locale's order ("Monday 14:05").
    DateText weekdayTime;
    // A byte count as the desktop shows file sizes.
    BytesText byteCount;
};

} // namespace pellandrine
