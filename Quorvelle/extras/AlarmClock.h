#pragma once

#include "ExtraSound.h"

#include "storage/StoredSetting.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class Clock;
class SystemSound;
class UserDefaults;
class WakeTimer;
class WakeTimers;

// The daily alarm: one wall-clock time, an on/off switch and a snooze length, kept in user
// defaults. At the time it rings with a looping sound for at most a minute and asks for the bar;
// only when the machine was awake at the time or woke within five minutes of it, and only when
// `isEnabled` answers yes at that moment. A snooze is kept across launches: one that came due while
// the application was not running rings at the start, unless the daily time has come round since.
// The ringing state is not kept.
class AlarmClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY isOnChanged)
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY hourChanged)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY minuteChanged)
    Q_PROPERTY(int snoozeMinutes READ snoozeMinutes WRITE setSnoozeMinutes NOTIFY snoozeMinutesChanged)
    Q_PROPERTY(bool isRinging READ isRinging NOTIFY isRingingChanged)
    // Invalid for none.
    Q_PROPERTY(QDateTime snoozedUntil READ snoozedUntilValue NOTIFY snoozedUntilChanged)
    // Today at the alarm's time, for the time picker.
    Q_PROPERTY(QDateTime time READ time WRITE setTime NOTIFY timeChanged)
public:
    struct Services {
        UserDefaults& defaults;
        const Clock& clock;
        WakeTimers& wakeTimers;
        SystemSound& sounds;
        // The zone whose wall clock the alarm time is read in.
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // A late ring is skipped from this much lateness on.
    static constexpr qint64 kLateSeconds = 300;
    // An unattended ring is silenced after this.
    static constexpr qint64 kRingSeconds = 60;
    // The longest wait between two looks at the wall clock. The wait counts elapsed time, so a
    // clock set by hand or by the network after arming (or a wrong clock at login, corrected later)
    // is noticed at the next look: the ring comes at most this late, instead of hours late or never.
    static constexpr qint64 kWallClockLookSeconds = 30;

    // Reads the stored settings; a value of the wrong kind or outside its range gives its default
    // (the stored value is left as it is).
    explicit AlarmClock(Services services, QObject* parent = nullptr);
    ~AlarmClock() override;

    [[nodiscard]] bool isOn() const { return m_isOn.value(); }
    [[nodiscard]] int hour() const { return int(m_hour.value()); }
    [[nodiscard]] int minute() const { return int(m_minute.value()); }
    [[nodiscard]] int snoozeMinutes() const { return int(m_snoozeMinutes.value()); }
    [[nodiscard]] bool isRinging() const { return m_isRinging; }
    [[nodiscard]] const std::optional<QDateTime>& snoozedUntil() const { return m_snoozedUntil; }

    // Each writes its key, also an unchanged value; the first three also drop a snooze and re-arm,
    // as does a change of their keys by another writer. A value outside its range (hour 0-23,
    // minute 0-59, snooze 1 or more) is refused whole.
    void setIsOn(bool on);
    void setHour(int hour);
    void setMinute(int minute);
    void setSnoozeMinutes(int minutes);
    void setSnoozedUntil(std::optional<QDateTime> date);

    [[nodiscard]] QDateTime time() const;
    // Takes the hour and then the minute of `date` in the alarm's zone, each only when it differs.
    void setTime(const QDateTime& date);

    // The next ring after `date`: none when off, the snooze time when snoozed (even a past one),
    // else the next passing of the daily time.
    Q_INVOKABLE [[nodiscard]] QDateTime nextFireDate(const QDateTime& date) const;
    [[nodiscard]] std::optional<QDateTime> nextFire(const QDateTime& date) const;
    // Replaces the pending wake-up with one for the next ring, if there is one.
    Q_INVOKABLE void reschedule();
    // Ends a ring: the sound stops and the one-minute silence is dropped.
    Q_INVOKABLE void silence();
    // The tile's actions: silence, then a snooze from now or none, then re-arm.
    Q_INVOKABLE void snooze();
    Q_INVOKABLE void stop();

    // Run at every ring; asked at every due moment.
    void setOnRing(std::function<void()> callback) { m_onRing = std::move(callback); }
    void setIsEnabled(std::function<bool()> callback) { m_isEnabled = std::move(callback); }

    [[nodiscard]] bool isArmed() const;

signals:
    void isOnChanged();
    void hourChanged();
    void minuteChanged();
    void snoozeMinutesChanged();
    void isRingingChanged();
    void snoozedUntilChanged();
    void timeChanged();

private:
    // A new switch or time, from a setter or another writer of the key: a pending snooze is about
    // the old one.
    void isOnStored();
    void timeStored(void (AlarmClock::*changed)());
    void hourStored() { timeStored(&AlarmClock::hourChanged); }
    void minuteStored() { timeStored(&AlarmClock::minuteChanged); }
    void rearm();
    void wake(const QDateTime& due);
    void ring();
    void setIsRinging(bool ringing);
    void waitUntil(const QDateTime& due);
    [[nodiscard]] QDateTime snoozedUntilValue() const { return m_snoozedUntil.value_or(QDateTime()); }

    UserDefaults& m_defaults;
    const Clock& m_clock;
    ExtraSound m_sound;
    QTimeZone m_zone;
    std::unique_ptr<WakeTimer> m_ringTask;
    std::unique_ptr<WakeTimer> m_silenceTask;

    StoredSetting<bool> m_isOn;
    StoredSetting<qint64> m_hour;
    StoredSetting<qint64> m_minute;
    StoredSetting<qint64> m_snoozeMinutes;
    bool m_isRinging = false;
    std::optional<QDateTime> m_snoozedUntil;
    // The kept snooze came due before this launch: its ring is late by nature, not skipped for it.
    bool m_snoozeMissed = false;
    quint32 m_loop = 0;
    std::function<void()> m_onRing = [] {};
    std::function<bool()> m_isEnabled = [] { return true; };
};

} // namespace quorvelle
