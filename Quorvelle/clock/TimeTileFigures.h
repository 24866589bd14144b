#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// What the time tiles show for a moment: the time rules of the core applied in the system's time
// zone, and their dates written in the user's locale. Main thread only.
class TimeTileFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // {title: month name, percent, days, day}.
    Q_INVOKABLE QVariantMap monthProgress(const QDateTime& now) const;
    // {fraction, percent, title: the year}; the day's period when `isYear` is false.
    Q_INVOKABLE QVariantMap periodProgress(const QDateTime& now, bool isYear) const;
    // {week, year, help}.
    Q_INVOKABLE QVariantMap weekNumber(const QDateTime& now) const;
    // {value, unit, caption} of the countdown to the stored date (seconds since 2001).
    Q_INVOKABLE QVariantMap countdown(const QDateTime& now, double stored) const;
    // {isWeekend, left: the time to the weekend's start, progress}.
    Q_INVOKABLE QVariantMap weekend(const QDateTime& now) const;
    // {fraction, name, percent, nextFull: "Full Mar 3", help}.
    Q_INVOKABLE QVariantMap moon(const QDateTime& now) const;
    // The lit part's outline in a width × height frame.
    Q_INVOKABLE QVariantList moonOutline(double fraction, double width, double height) const;
    // {columns: six lists of dots, top first; text: "09:05:07"}.
    Q_INVOKABLE QVariantMap binaryClock(const QDateTime& now) const;
    // {hour, minute}: two characters each, the hour in the locale's 12- or 24-hour cycle without a
    // day period.
    Q_INVOKABLE QVariantMap flipTime(const QDateTime& now) const;
    // {title, headline, slots, now, help} for the stored zone list.
    Q_INVOKABLE QVariantMap meetingPlanner(const QDateTime& now, const QString& stored) const;

    // The same, in a given locale and zone.
    [[nodiscard]] static QVariantMap countdown(const QDateTime& now, double stored, const QLocale& locale,
                                               const QTimeZone& zone);
    [[nodiscard]] static QVariantMap flipTime(const QDateTime& now, const QLocale& locale, const QTimeZone& zone);
    [[nodiscard]] static QVariantMap meetingPlanner(const QDateTime& now, const QString& stored,
                                                    const QString& currentZone);
};

} // namespace quorvelle
