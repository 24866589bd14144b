#include "QuietHours.h"

namespace pellandrine {

bool QuietHours::contains(const QDateTime& date, const QTimeZone& zone) const
{
    const qint64 hour = date.toTimeZone(zone).time().hour();
    if (startHour == endHour)
        return false;
    if (startHour < endHour)
        return startHour <= hour && hour < endHour;
    return hour >= startHour || hour < endHour;
}

} // namespace pellandrine
