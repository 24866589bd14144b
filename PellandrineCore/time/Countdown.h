#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace pellandrine {

// Whole calendar days, or hours and minutes below a day, between now and a target moment.
struct Countdown {
    // Calendar days to the target (or since it, when past); 0 while it is less than 24 hours ahead.
    qint64 days = 0;
    // Hours and minutes left while the target is less than 24 hours ahead (minutes rounded up).
    qint64 hours = 0;
    qint64 minutes = 0;
    // The target is now or earlier.
    bool isPast = false;

    // Days are counted between the calendar dates in `zone`: from Monday 23:00 to Wednesday 00:30
    // is 2 days. Below 24 hours it is always hours and minutes, also when the target is tomorrow.
    [[nodiscard]] static Countdown make(const QDateTime& target, const QDateTime& now, const QTimeZone& zone);
    // "Today", "1 day ago", "3 days ago", "1 day", "3 days", "20 min", "3 h", "3 h 20 min".
    [[nodiscard]] QString text() const;
    // The text with "In " before it while the target is less than a day ahead ("In 2 h 30 min"),
    // as the countdown's settings preview reads it.
    [[nodiscard]] QString previewText() const;

    // The moment counted to: `stored` seconds after 2001-01-01 00:00 UTC; when that is 0 or less,
    // not finite or beyond the dates we can hold, the next 1 January 00:00 in `zone` (which never
    // lies in the past); now when even that cannot be formed.
    [[nodiscard]] static QDateTime target(double stored, const QDateTime& now, const QTimeZone& zone);

    friend bool operator==(const Countdown&, const Countdown&) = default;
};

} // namespace pellandrine
