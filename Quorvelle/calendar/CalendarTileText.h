#pragma once

#include "time/UserLocale.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The texts of the week and agenda tiles, in the user's locale and time zone.
class CalendarTileText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The locale's first day of the week, 1 (Monday) to 7 (Sunday).
    Q_INVOKABLE [[nodiscard]] int firstDayOfWeek() const { return int(UserLocale::time().firstDayOfWeek()); }
    // The full name of the month of `now`.
    Q_INVOKABLE [[nodiscard]] QString monthName(const QDateTime& now) const;
    // The seven days of the week of `now`, from `firstDay` (1 to 7; anything else is the locale's):
    // each { weekday: abbreviated name, day: day of the month, isToday }.
    Q_INVOKABLE [[nodiscard]] QVariantList weekDays(const QDateTime& now, int firstDay) const;
    // "All day", or the start as the locale's hour and minute.
    Q_INVOKABLE [[nodiscard]] QString eventTime(const QDateTime& start, bool isAllDay) const;

    [[nodiscard]] static QVariantList weekDaysIn(const QDateTime& now, Qt::DayOfWeek firstDay, const QLocale& locale);
};

} // namespace quorvelle
