#include "DayKey.h"

#include <QtCore/QDate>

namespace pellandrine {

QString dayKey(const QDateTime& date, const QTimeZone& zone)
{
    const QDate day = date.toTimeZone(zone).date();
    // An invalid date has no components; each counts as 0.
    const int year = day.isValid() ? day.year() : 0;
    const int month = day.isValid() ? day.month() : 0;
    const int dayOfMonth = day.isValid() ? day.day() : 0;
    return QString::asprintf("%04d-%02d-%02d", year, month, dayOfMonth);
}

} // namespace pellandrine
