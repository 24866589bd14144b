#pragma once

#include "ExtraSound.h"

#include "storage/StoredSetting.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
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

// A recurring break: the eye break (every 20 minutes, 20 seconds away from the screen, announced
// and closed with a sound) or the stand-up reminder (every few minutes, pending until the user
// says they stood up). It counts the day's breaks. A due moment alerts only when `isEnabled`
// answers yes then and the wait ended on time; otherwise it passes silently and the next follows.
class BreakReminder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY isOnChanged)
    Q_PROPERTY(qint64 intervalMinutes READ intervalMinutes WRITE setIntervalMinutes NOTIFY intervalMinutesChanged)
    Q_PROPERTY(QDateTime nextDue READ nextDue NOTIFY nextDueChanged)
    // Invalid unless an eye break is in progress.
    Q_PROPERTY(QDateTime breakEnds READ breakEndsValue NOTIFY breakEndsChanged)
    Q_PROPERTY(bool isDue READ isDue NOTIFY isDueChanged)
    Q_PROPERTY(qint64 countToday READ countToday NOTIFY countTodayChanged)
public:
    enum class Kind { eyes, stand };
    Q_ENUM(Kind)

    struct Services {
        UserDefaults& defaults;
        const Clock& clock;
        WakeTimers& wakeTimers;
        SystemSound& sounds;
        // The zone whose days the count is kept by.
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // A due moment reached this late is skipped.
    static constexpr qint64 kLateSeconds = 120;
    static constexpr qint64 kEyeBreakSeconds = 20;
    static constexpr qint64 kEyeIntervalMinutes = 20;
    static constexpr qint64 kDefaultStandMinutes = 45;

    // The prefix of the kind's keys: "eyeBreak" or "standUp".
    [[nodiscard]] static QString keyPrefix(Kind kind);

    // Reads the stored switch, interval and today's count; nothing runs until restart().
    BreakReminder(Kind kind, Services services, QObject* parent = nullptr);
    ~BreakReminder() override;

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isOn() const { return m_isOn.value(); }
    // At least one minute, whatever the stored value says.
    [[nodiscard]] qint64 intervalMinutes() const { return m_intervalMinutes; }
    [[nodiscard]] const QDateTime& nextDue() const { return m_nextDue; }
    [[nodiscard]] const std::optional<QDateTime>& breakEnds() const { return m_breakEnds; }
    [[nodiscard]] bool isDue() const { return m_isDue; }
    [[nodiscard]] qint64 countToday() const { return m_countToday; }

    // Each writes its key, also an unchanged value, and restarts the schedule from now.
    void setIsOn(bool on);
    void setIntervalMinutes(qint64 minutes);

    // The user takes the break now: an eye break starts silently; a stand-up counts at once.
    Q_INVOKABLE void takeBreak();
    // Drops a break in progress or a pending reminder, uncounted, and waits one interval from now.
    Q_INVOKABLE void restart();
    // Moves the next due moment to one interval after `from` and waits for it when on.
    void schedule(const QDateTime& from);

    // Asked at every due moment; run when a break is announced.
    void setIsEnabled(std::function<bool()> callback) { m_isEnabled = std::move(callback); }
    void setOnDue(std::function<void()> callback) { m_onDue = std::move(callback); }

    [[nodiscard]] bool isWaiting() const;

signals:
    void isOnChanged();
    void intervalMinutesChanged();
    void nextDueChanged();
    void breakEndsChanged();
    void isDueChanged();
    void countTodayChanged();

private:
    void fire(const QDateTime& due);
    void startEyeBreak(bool announce);
    void countBreak();
    // A new switch or interval, from a setter or another writer of the key, starts a fresh wait.
    void isOnStored();
    void intervalStored();
    // The eye break's is fixed; the stand-up's is the stored one, at least a minute.
    [[nodiscard]] qint64 usedInterval() const;
    void setNextDue(const QDateTime& date);
    void setBreakEnds(std::optional<QDateTime> date);
    void setIsDue(bool due);
    void setCountToday(qint64 count);
    [[nodiscard]] QString key(const char* suffix) const;
    [[nodiscard]] QDateTime breakEndsValue() const { return m_breakEnds.value_or(QDateTime()); }

    Kind m_kind;
    UserDefaults& m_defaults;
    const Clock& m_clock;
    ExtraSound m_sound;
    QTimeZone m_zone;
    // The due wait or the eye break's: one at a time.
    std::unique_ptr<WakeTimer> m_task;

    StoredSetting<bool> m_isOn;
    // As given, also below a minute; the interval used is made of it.
    StoredSetting<qint64> m_storedInterval;
    qint64 m_intervalMinutes;
    QDateTime m_nextDue;
    std::optional<QDateTime> m_breakEnds;
    bool m_isDue = false;
    qint64 m_countToday;
    std::function<bool()> m_isEnabled = [] { return false; };
    std::function<void()> m_onDue = [] {};
};

} // namespace quorvelle
