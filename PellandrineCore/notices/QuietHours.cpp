#include "QuietHours.h"

namespace pellandrine {

QString QuietHours::hourLabel(qint64 hour, const QDate& day, const QTimeZone& zone,
                              const std::function<QString(const QDateTime&)>& shortTime)
{
    const QString plain = QString::number(hour) + QStringLiteral(":00");
    if (hour < 0 || hour > 23 || !day.isValid() || !zone.isValid())
        return plain;
    // A time the clocks skip is not a moment of that day: the first minute after it that exists is.
    QTime time(int(hour), 0);
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QDateTime moment(day, time, zone);
        if (moment.isValid())
            return shortTime(moment);
        time = time.addSecs(60);
        if (time == QTime(0, 0))
            break;
    }
    return plain;
}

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
