#pragma once

#include "storage/StoredSetting.h"

#include <PellandrineCore/time/FocusStats.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class Clock;
class SystemSound;
class UserNotifications;
class WakeTimer;
class WakeTimers;

// The focus timer: focus phases alternate with short breaks, and a long break follows every few
// focus phases completed on one day. It never starts a phase by itself; each phase, also the one
// after a natural end, waits paused until the user starts it. The lengths, the day's count and a
// 60-day history are kept in user defaults; a running phase does not survive a relaunch.
class PomodoroTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the other widget models")
    Q_PROPERTY(qint64 focusMinutes READ focusMinutes WRITE setFocusMinutes NOTIFY focusMinutesChanged)
    Q_PROPERTY(qint64 breakMinutes READ breakMinutes WRITE setBreakMinutes NOTIFY breakMinutesChanged)
    Q_PROPERTY(qint64 longBreakMinutes READ longBreakMinutes WRITE setLongBreakMinutes NOTIFY longBreakMinutesChanged)
    Q_PROPERTY(qint64 sessionsUntilLongBreak READ sessionsUntilLongBreak WRITE setSessionsUntilLongBreak NOTIFY
            sessionsUntilLongBreakChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // "Focus", "Break" or "Long Break".
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    // Focus rather than a break: the views' orange rather than green.
    Q_PROPERTY(bool isFocus READ isFocus NOTIFY phaseChanged)
    Q_PROPERTY(qint64 completedFocusSessions READ completedFocusSessions NOTIFY completedFocusSessionsChanged)
    // The day key the count belongs to; empty for none.
    Q_PROPERTY(QString completedDay READ completedDayText NOTIFY completedDayChanged)
    // Day key to count.
    Q_PROPERTY(QVariantMap history READ historyValues NOTIFY historyChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY endDateChanged)
    Q_PROPERTY(QDateTime endDate READ endDateValue NOTIFY endDateChanged)
    Q_PROPERTY(double pausedRemaining READ pausedRemaining NOTIFY pausedRemainingChanged)
public:
    enum class Phase { focus, shortBreak, longBreak };
    Q_ENUM(Phase)

    struct Services {
        UserDefaults& defaults;
        const Clock& clock;
        WakeTimers& wakeTimers;
        UserNotifications& notifications;
        SystemSound& sounds;
        // The zone whose days the count and the history are kept by.
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // Reads the stored settings, count and history; each key of the wrong kind gives its default.
    explicit PomodoroTimer(Services services, QObject* parent = nullptr);
    ~PomodoroTimer() override;

    // The raw value of a phase, which is also its name on screen; and back (nothing for another text).
    [[nodiscard]] static QString rawValue(Phase phase);
    [[nodiscard]] static std::optional<Phase> phaseFromRawValue(const QString& raw);

    [[nodiscard]] qint64 focusMinutes() const { return m_focusMinutes.value(); }
    [[nodiscard]] qint64 breakMinutes() const { return m_breakMinutes.value(); }
    [[nodiscard]] qint64 longBreakMinutes() const { return m_longBreakMinutes.value(); }
    [[nodiscard]] qint64 sessionsUntilLongBreak() const { return m_sessionsUntilLongBreak.value(); }
    // Each stores and saves, also an unchanged value; a length changed while paused restarts the
    // current phase at its full length, while running it applies from the next phase.
    void setFocusMinutes(qint64 minutes);
    void setBreakMinutes(qint64 minutes);
    void setLongBreakMinutes(qint64 minutes);
    void setSessionsUntilLongBreak(qint64 count);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] QString phaseName() const { return rawValue(m_phase); }
    [[nodiscard]] bool isFocus() const { return m_phase == Phase::focus; }
    [[nodiscard]] qint64 completedFocusSessions() const { return m_completedFocusSessions; }
    [[nodiscard]] const std::optional<QString>& completedDay() const { return m_completedDay; }
    [[nodiscard]] const pellandrine::FocusStats::History& history() const { return m_history; }
    // Stores and saves the history.
    void setHistory(const pellandrine::FocusStats::History& history);
    [[nodiscard]] const std::optional<QDateTime>& endDate() const { return m_endDate; }
    [[nodiscard]] double pausedRemaining() const { return m_pausedRemaining; }

    [[nodiscard]] bool isRunning() const { return m_endDate.has_value(); }
    // Seconds left at `date`: to the end while running (never below 0), the paused remainder otherwise.
    Q_INVOKABLE [[nodiscard]] double remaining(const QDateTime& date) const;
    // The count when it belongs to the day of `date`, else 0; the stored count stays until the next
    // focus phase ends or is skipped.
    Q_INVOKABLE [[nodiscard]] qint64 completedOn(const QDateTime& date) const;
    [[nodiscard]] qint64 completedToday() const;
    // The current phase's length in seconds.
    [[nodiscard]] double phaseLength() const;

    // Starts when paused (the full length when nothing is left), pauses when running.
    Q_INVOKABLE void toggle();
    // Stops and returns to the start of a focus phase; the count stays.
    Q_INVOKABLE void reset();
    // Stops and moves on without counting: focus to a short break, a break to focus.
    Q_INVOKABLE void skip();

    // Told of every natural end, with the phase that ended, once the next phase is in place.
    void setOnPhaseEnded(std::function<void(Phase)> callback) { m_onPhaseEnded = std::move(callback); }

signals:
    void focusMinutesChanged();
    void breakMinutesChanged();
    void longBreakMinutesChanged();
    void sessionsUntilLongBreakChanged();
    void phaseChanged();
    void completedFocusSessionsChanged();
    void completedDayChanged();
    void historyChanged();
    void endDateChanged();
    void pausedRemainingChanged();

private:
    // The natural end of the running phase, from the wait only.
    void finishPhase();
    void advance(bool completed);
    void setLength(StoredSetting<qint64>& length, qint64 minutes);
    // A new length, from a setter or another writer of the key: a paused phase takes it.
    void lengthStored(void (PomodoroTimer::*changed)());
    void focusMinutesStored() { lengthStored(&PomodoroTimer::focusMinutesChanged); }
    void breakMinutesStored() { lengthStored(&PomodoroTimer::breakMinutesChanged); }
    void longBreakMinutesStored() { lengthStored(&PomodoroTimer::longBreakMinutesChanged); }
    void setPhase(Phase phase);
    void setEndDate(std::optional<QDateTime> date);
    void setPausedRemaining(double seconds);
    void setCompletedFocusSessions(qint64 count);
    void setCompletedDay(const QString& day);
    [[nodiscard]] QDateTime endDateValue() const { return m_endDate.value_or(QDateTime()); }
    [[nodiscard]] QString completedDayText() const { return m_completedDay.value_or(QString()); }
    [[nodiscard]] QVariantMap historyValues() const;
    void postEndNotice(Phase ended);

    UserDefaults& m_defaults;
    const Clock& m_clock;
    UserNotifications& m_notifications;
    SystemSound& m_sounds;
    QTimeZone m_zone;
    std::unique_ptr<WakeTimer> m_finishTask;

    StoredSetting<qint64> m_focusMinutes;
    StoredSetting<qint64> m_breakMinutes;
    StoredSetting<qint64> m_longBreakMinutes;
    StoredSetting<qint64> m_sessionsUntilLongBreak;
    Phase m_phase = Phase::focus;
    qint64 m_completedFocusSessions;
    std::optional<QString> m_completedDay;
    pellandrine::FocusStats::History m_history;
    std::optional<QDateTime> m_endDate;
    double m_pausedRemaining = 0;
    std::function<void(Phase)> m_onPhaseEnded = [](Phase) {};
};

} // namespace quorvelle
