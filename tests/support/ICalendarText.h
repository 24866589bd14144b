#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

namespace testing_support {

// Small iCalendar texts for tests: a VEVENT from its property lines, a calendar around components.
inline QStringList vevent(const QStringList& properties)
{
    return QStringList { QStringLiteral("BEGIN:VEVENT"), QStringLiteral("DTSTAMP:20260101T000000Z") } + properties
        + QStringList { QStringLiteral("END:VEVENT") };
}

// A VTODO from its property lines.
inline QStringList vtodo(const QStringList& properties)
{
    return QStringList { QStringLiteral("BEGIN:VTODO"), QStringLiteral("DTSTAMP:20260101T000000Z") } + properties
        + QStringList { QStringLiteral("END:VTODO") };
}

inline QByteArray vcalendar(const QStringList& lines)
{
    const QStringList all = QStringList { QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
        QStringLiteral("PRODID:-//Quorvelle tests//EN") }
        + lines + QStringList { QStringLiteral("END:VCALENDAR") };
    return all.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// A time zone named `tzid` with one fixed offset such as "+0300", whatever the system calls it.
inline QStringList fixedZone(const QString& tzid, const QString& offset)
{
    return { QStringLiteral("BEGIN:VTIMEZONE"), QStringLiteral("TZID:") + tzid, QStringLiteral("BEGIN:STANDARD"),
        QStringLiteral("DTSTART:19700101T000000"), QStringLiteral("TZOFFSETFROM:") + offset,
        QStringLiteral("TZOFFSETTO:") + offset, QStringLiteral("END:STANDARD"), QStringLiteral("END:VTIMEZONE") };
}

} // namespace testing_support
