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

// What the focus-statistics, month-calendar and alarm tiles show for a moment: the core's rules
// applied in the system's time zone with the user's locale and first weekday, so the tiles only
// draw them. Main thread only.
class ExtraTimeFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // {total, bars: [{height, tone: "empty" | "today" | "other", label, isToday}], help} of the
    // week that holds `now`, from a history of day keys to session counts.
    Q_INVOKABLE [[nodiscard]] QVariantMap focusWeek(const QVariantMap& history, const QDateTime& now) const;
    // The gallery's sample history for the week that holds `now`.
    Q_INVOKABLE [[nodiscard]] QVariantMap focusSample(const QDateTime& now) const;
    // {month, day, weekday, rowHeight, rows: [[{day, isToday, isWeekend, hasDot}]]}; a day of 0 is
    // an empty cell.
    Q_INVOKABLE [[nodiscard]] QVariantMap month(const QDateTime& now, const QVariantList& eventDays) const;
    // The key of the day that holds `now`; empty for no moment.
    Q_INVOKABLE [[nodiscard]] QString dayKey(const QDateTime& now) const;
    // A moment's time of day in the locale's short style.
    Q_INVOKABLE [[nodiscard]] QString shortTime(const QDateTime& moment) const;

    // The same, in a given zone and from a given first weekday; the days are named in English.
    [[nodiscard]] static QVariantMap focusWeek(const QVariantMap& history, const QDateTime& now, const QTimeZone& zone,
                                               Qt::DayOfWeek firstDay);
    [[nodiscard]] static QVariantMap month(const QDateTime& now, const QVariantList& eventDays, const QLocale& locale,
                                           const QTimeZone& zone, Qt::DayOfWeek firstDay);
};

} // namespace quorvelle
