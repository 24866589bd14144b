#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace testing_support {

// A moment given by its UTC fields, the way the tests' tables write them.
inline QDateTime utc(int year, int month, int day, int hour, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

// A time of day as the locale writes it, its spaces made plain: locale data of different ages part
// the time from AM/PM by a plain, a no-break or a narrow no-break space, and each is right.
inline QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace testing_support
