#pragma once

#include "UserLocale.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// Times of day as the tiles write them: hours and minutes as the clock tile writes them (the
// locale's hour cycle, with the day-period marker where it is 12-hour), in a given zone.
class TimeOfDay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The time of `date` in the zone with the tz identifier `zone`; an identifier that names no zone
    // gives the time in the system's zone.
    Q_INVOKABLE QString inZone(const QDateTime& date, const QString& zone) const
    {
        return shortTime(date, UserLocale::time(), zoneNamed(zone));
    }

    [[nodiscard]] static QString shortTime(const QDateTime& moment, const QLocale& locale, const QTimeZone& zone);
    // The time of day a typed text names: as `shortTime` writes it in the locale ("7:30 PM", also
    // "7:30 pm"), or on the 24-hour clock ("19:30"), which every user can type; nothing otherwise.
    [[nodiscard]] static std::optional<QTime> parseShortTime(const QString& text, const QLocale& locale);
    // The hour alone: on a 24-hour clock two digits ("15" in German for 15:00), on a 12-hour one
    // with its day period and no leading zero ("3 PM" in US English).
    [[nodiscard]] static QString hour(const QDateTime& moment, const QLocale& locale, const QTimeZone& zone);
    [[nodiscard]] static QTimeZone zoneNamed(const QString& identifier);
};

} // namespace quorvelle
