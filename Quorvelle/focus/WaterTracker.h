#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class Clock;
class UserNotifications;

// Glasses of water drunk today against a daily goal, the time of the last glass, and one pending
// reminder to drink when the interval has passed since then. Kept in user defaults; the count
// belongs to the day stored with it and starts again at the first glass of a later day.
class WaterTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the other widget models")
    // The stored count, of `day`; what the views show is countOn(their tick).
    Q_PROPERTY(qint64 count READ count NOTIFY countChanged)
    // The day key the count belongs to ("waterDay"); empty for none.
    Q_PROPERTY(QString day READ day NOTIFY dayChanged)
    Q_PROPERTY(QDateTime lastDrinkAt READ lastDrinkAt NOTIFY lastDrinkAtChanged)
    Q_PROPERTY(qint64 goal READ goal WRITE setGoal NOTIFY goalChanged)
    Q_PROPERTY(qint64 intervalMinutes READ intervalMinutes WRITE setIntervalMinutes NOTIFY intervalMinutesChanged)
    Q_PROPERTY(bool remindersOn READ remindersOn WRITE setRemindersOn NOTIFY remindersOnChanged)
    // When the next glass is due: the last one plus the interval.
    Q_PROPERTY(QDateTime dueDate READ dueDate NOTIFY dueDateChanged)
public:
    struct Services {
        UserDefaults& defaults;
        const Clock& clock;
        UserNotifications& notifications;
        // The zone whose days the count is kept by.
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // Reads the stored values (each of the wrong kind gives its default), saves the last drink and
    // schedules the reminder: a reminder pending when the process ended is gone.
    explicit WaterTracker(Services services, QObject* parent = nullptr);

    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] const QString& day() const { return m_day; }
    [[nodiscard]] const QDateTime& lastDrinkAt() const { return m_lastDrinkAt; }
    [[nodiscard]] qint64 goal() const { return m_goal.value(); }
    [[nodiscard]] qint64 intervalMinutes() const { return m_intervalMinutes.value(); }
    [[nodiscard]] bool remindersOn() const { return m_remindersOn.value(); }
    [[nodiscard]] QDateTime dueDate() const;

    // Stores and saves; the pending reminder keeps its text.
    void setGoal(qint64 goal);
    // Store, save and schedule the reminder anew (or only drop it, when reminders are off); a
    // change of their keys by another writer does the same.
    void setIntervalMinutes(qint64 minutes);
    void setRemindersOn(bool on);

    // The glasses drunk on the day of `date`: the count while it belongs to that day, else 0.
    Q_INVOKABLE [[nodiscard]] qint64 countOn(const QDateTime& date) const;
    [[nodiscard]] qint64 countToday() const;
    // Adds `glasses` (a negative number removes, never below 0). The count starts again from 0 on
    // a new day. A glass added moves the last drink to now and schedules the reminder anew.
    Q_INVOKABLE void add(qint64 glasses);
    // The part of the interval still to go at `date`: 1 right after a glass, 0 once a glass is due.
    Q_INVOKABLE [[nodiscard]] double level(const QDateTime& date) const;
    // Seconds from `date` until a glass is due, 0 once it is.
    Q_INVOKABLE [[nodiscard]] double secondsUntilDue(const QDateTime& date) const;
    // Replaces the pending reminder: none when reminders are off, else one at the due time (at
    // least a minute from now).
    void scheduleReminder();

signals:
    void countChanged();
    void dayChanged();
    void lastDrinkAtChanged();
    void goalChanged();
    void intervalMinutesChanged();
    void remindersOnChanged();
    void dueDateChanged();

private:
    void intervalStored();
    void remindersOnStored();
    [[nodiscard]] qint64 intervalMilliseconds() const;

    UserDefaults& m_defaults;
    const Clock& m_clock;
    UserNotifications& m_notifications;
    QTimeZone m_zone;
    qint64 m_count = 0;
    QString m_day;
    QDateTime m_lastDrinkAt;
    StoredSetting<qint64> m_goal;
    StoredSetting<qint64> m_intervalMinutes;
    StoredSetting<bool> m_remindersOn;
};

} // namespace quorvelle
