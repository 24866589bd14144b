#pragma once

#include "time/UserLocale.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The time line of the next-event tile, in the user's locale and time zone: "Now · until 15:30"
// while the event runs, "In 25 min · 10:35" within the hour, and the abbreviated weekday with the
// time ("Sat 3:30 PM") from 60 minutes on.
class NextEventTime : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Whether the event has started at `now` (its start is not after it).
    Q_INVOKABLE bool hasStarted(const QDateTime& start, const QDateTime& now) const { return start <= now; }
    // The line in the user's locale and time zone.
    Q_INVOKABLE QString text(const QDateTime& start, const QDateTime& end, const QDateTime& now) const
    {
        return format(start, end, now, UserLocale::time(), QTimeZone::systemTimeZone());
    }
    [[nodiscard]] static QString format(const QDateTime& start, const QDateTime& end, const QDateTime& now,
        const QLocale& locale, const QTimeZone& zone);
};

} // namespace quorvelle
