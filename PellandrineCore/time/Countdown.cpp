/*
 * Works out how far away a target moment is and puts it into words. target() turns a stored number
 * into a moment, make() measures the distance from now to it, and text() and previewText() read
 * the fields make() filled. Days stay 0 below 24 hours ahead, and hours and minutes stay 0
 * otherwise, which lets text() choose its form from the fields alone.
 */
#include "Countdown.h"

#include "NextWallTime.h"

#include <PellandrineCore/system/CountText.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pellandrine {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 kCountdownReferenceSeconds = 978307200;
// Ten thousand years either way is far more than a countdown needs and keeps every later
// calculation (milliseconds, day counts) well inside 64 bits.
constexpr double kCountdownLargestSeconds = 10000.0 * 366 * 86400;

} // namespace

Countdown Countdown::make(const QDateTime& target, const QDateTime& now, const QTimeZone& zone)
{
    Countdown result;
    if (!target.isValid() || !now.isValid()) {
        result.isPast = true;
        return result;
    }
    const qint64 intervalMs = now.msecsTo(target);
    const qint64 dayCount = zone.isValid() ? now.toTimeZone(zone).date().daysTo(target.toTimeZone(zone).date()) : 0;
    if (intervalMs <= 0) {
        result.isPast = true;
        result.days = std::max<qint64>(-dayCount, 0);
    } else if (intervalMs < 86400 * 1000) {
        // 61000 ms gives (61000 + 59999) / 60000 = 2 minutes, so a target still ahead shows at
        // least 1 min; the last minute below 24 hours gives 1440, shown as "24 h".
        const qint64 total = (intervalMs + 59999) / 60000;
        result.hours = total / 60;
        result.minutes = total % 60;
    } else {
        // On a 25-hour day a target 24 hours ahead can still have today's date, and an invalid
        // zone gives a day count of 0; without the floor of 1, text() would show "0 min".
        result.days = std::max<qint64>(dayCount, 1);
    }
    return result;
}

QString Countdown::text() const
{
    if (isPast) {
        if (days == 0)
            return QStringLiteral("Today");
        return countText(days, u"day", u"days") + QStringLiteral(" ago");
    }
    if (days >= 1)
        return countText(days, u"day", u"days");
    if (hours == 0)
        return QStringLiteral("%1 min").arg(minutes);
    if (minutes == 0)
        return QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes);
}

QString Countdown::previewText() const
{
    if (!isPast && days == 0)
        return QStringLiteral("In ") + text();
    return text();
}

QDateTime Countdown::target(double stored, const QDateTime& now, const QTimeZone& zone)
{
    if (std::isfinite(stored) && stored > 0 && stored <= kCountdownLargestSeconds) {
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(
            kCountdownReferenceSeconds * 1000 + qint64(std::llround(stored * 1000)), QTimeZone::utc());
        if (moment.isValid())
            return moment;
    }
    if (!now.isValid() || !zone.isValid())
        return now;
    const int year = now.toTimeZone(zone).date().year();
    const std::optional<QDateTime> newYear = wallTimeOn(QDate(year + 1, 1, 1), 0, 0, zone);
    return newYear ? *newYear : now;
}

} // namespace pellandrine
