#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

namespace testing_support {

// A moment given by its UTC fields, the way the tests' tables write them.
inline QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

} // namespace testing_support
