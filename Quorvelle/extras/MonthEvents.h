#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class CalendarStore;
class Clock;

// The days of a month that carry at least one calendar event, for the month calendar's marks.
// One scan at a time; a month loaded less than five minutes ago is not read again unless a
// calendar changed since. The days are only ever those of the month last asked for: another month's
// marks go as soon as it is asked for, and none remain once no calendar is found.
class MonthEvents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    // Day-of-month numbers, ascending.
    Q_PROPERTY(QList<int> days READ dayList NOTIFY daysChanged)
public:
    static constexpr qint64 kReuseSeconds = 300;

    MonthEvents(CalendarStore& store, Clock& clock, QTimeZone zone, QObject* parent = nullptr);

    [[nodiscard]] const QSet<int>& days() const { return m_days; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const std::optional<QString>& loadedMonth() const { return m_loadedMonth; }

    // Loads the month that holds `date`; the answer arrives later in `days`. Asked while a scan
    // runs, it waits for that scan and then runs (the latest such request only). Without
    // calendars `days` is empty.
    Q_INVOKABLE void load(const QDateTime& date);

signals:
    void daysChanged();
    // A scan ended (tests wait on it).
    void loadFinished();

private:
    [[nodiscard]] QList<int> dayList() const;
    void setDays(const QSet<int>& days);

    CalendarStore& m_store;
    Clock& m_clock;
    QTimeZone m_zone;
    QSet<int> m_days;
    // The month `m_days` belongs to.
    QString m_daysMonth;
    // Asked for while a scan ran.
    std::optional<QDateTime> m_waiting;
    std::optional<QString> m_loadedMonth;
    std::optional<QDateTime> m_loadedAt;
    bool m_isLoading = false;
};

} // namespace quorvelle
