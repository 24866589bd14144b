/*
 * Runs the focus and break cycle as a small state machine around m_endDate: set means running,
 * with the time left measured against the clock; unset means paused, with the time left in
 * m_pausedRemaining. toggle() moves between the two and arms or cancels the wait, whose end calls
 * finishPhase(). A natural end and skip() both go through advance(), which picks the next phase
 * and leaves it paused at full length. Private setters update the state and emit its signals, and
 * those for the count, day and history also write user defaults.
 */
#include "PomodoroTimer.h"

#include "FocusLog.h"

#include "platform/Clock.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifications.h"
#include "platform/WakeTimer.h"

#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/SaturatingDuration.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace quorvelle {

using pellandrine::FocusStats::History;
using pellandrine::SaturatingDuration::millisecondsOf;
using pellandrine::SaturatingDuration::secondsOfMinutes;

namespace {

const QString kPomodoroFocusKey = QStringLiteral("pomodoroFocus");
const QString kPomodoroBreakKey = QStringLiteral("pomodoroBreak");
const QString kPomodoroLongBreakKey = QStringLiteral("pomodoroLongBreak");
const QString kPomodoroSessionsKey = QStringLiteral("pomodoroSessions");
const QString kPomodoroDoneKey = QStringLiteral("pomodoroDone");
const QString kPomodoroDoneDayKey = QStringLiteral("pomodoroDoneDay");
const QString kPomodoroHistoryKey = QStringLiteral("pomodoroHistory");
// Kept: 60 days ending today.
constexpr qint64 kPomodoroHistoryDays = 60;

// The history as stored, or empty when any value is not an integer.
History pomodoroStoredHistory(const UserDefaults& defaults)
{
    History history;
    const QVariantMap stored = defaults.dictionary(kPomodoroHistoryKey);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // One bad value discards the whole history, so a partly read one is never shown or built
        // upon.
        if (UserDefaults::kindOf(it.value()) != UserDefaults::Kind::Integer)
            return {};
        history.insert(it.key(), it.value().toLongLong());
    }
    return history;
}

} // namespace

PomodoroTimer::PomodoroTimer(Services services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_clock(services.clock)
    , m_notifications(services.notifications)
    , m_sounds(services.sounds)
    , m_zone(services.zone)
    , m_finishTask(services.wakeTimers.create())
    , m_focusMinutes(m_defaults, kPomodoroFocusKey, 25, this, &PomodoroTimer::focusMinutesStored)
    , m_breakMinutes(m_defaults, kPomodoroBreakKey, 5, this, &PomodoroTimer::breakMinutesStored)
    , m_longBreakMinutes(m_defaults, kPomodoroLongBreakKey, 15, this, &PomodoroTimer::longBreakMinutesStored)
    , m_sessionsUntilLongBreak(m_defaults, kPomodoroSessionsKey, 4, this,
                               &PomodoroTimer::sessionsUntilLongBreakChanged)
    , m_completedFocusSessions(m_defaults.integer(kPomodoroDoneKey, 0))
    , m_history(pomodoroStoredHistory(m_defaults))
{
    // Compared with today only when it is read.
    if (m_defaults.kind(kPomodoroDoneDayKey) == UserDefaults::Kind::String)
        m_completedDay = m_defaults.string(kPomodoroDoneDayKey);
    // Runs last because phaseLength() needs the stored lengths. With the default 25 minutes, the
    // first focus phase waits at 1500 seconds.
    m_pausedRemaining = phaseLength();
}

PomodoroTimer::~PomodoroTimer() = default;

QString PomodoroTimer::rawValue(Phase phase)
{
    switch (phase) {
    case Phase::focus:
        return QStringLiteral("Focus");
    case Phase::shortBreak:
        return QStringLiteral("Break");
    case Phase::longBreak:
        return QStringLiteral("Long Break");
    }
    return {};
}

std::optional<PomodoroTimer::Phase> PomodoroTimer::phaseFromRawValue(const QString& raw)
{
    // Searches through rawValue(), so the two directions cannot drift apart. The match is exact,
    // including case.
    for (const Phase phase : {Phase::focus, Phase::shortBreak, Phase::longBreak}) {
        if (rawValue(phase) == raw)
            return phase;
    }
    return std::nullopt;
}

double PomodoroTimer::phaseLength() const
{
    const qint64 minutes = m_phase == Phase::focus ? focusMinutes()
        : m_phase == Phase::shortBreak            ? breakMinutes()
                                                  : longBreakMinutes();
    return double(secondsOfMinutes(minutes));
}

double PomodoroTimer::remaining(const QDateTime& date) const
{
    if (!m_endDate)
        return m_pausedRemaining;
    // msecsTo() turns negative once `date` is past the end, hence the floor at 0. An end 1500 ms
    // ahead gives 1.5 seconds.
    return std::max(0.0, double(date.msecsTo(*m_endDate)) / 1000.0);
}

qint64 PomodoroTimer::completedOn(const QDateTime& date) const
{
    // An unset day equals no key, so it also gives 0.
    return m_completedDay == pellandrine::dayKey(date, m_zone) ? m_completedFocusSessions : 0;
}

qint64 PomodoroTimer::completedToday() const
{
    return completedOn(m_clock.now());
}

void PomodoroTimer::toggle()
{
    // One clock reading serves the whole call, so the remainder, the end and the wait agree with
    // each other.
    const QDateTime now = m_clock.now();
    if (m_endDate) {
        // The time left is in place before the timer reads as paused, so no view shows a stale one.
        setPausedRemaining(std::max(0.0, double(now.msecsTo(*m_endDate)) / 1000.0));
        setEndDate(std::nullopt);
        m_finishTask->cancel();
        return;
    }
    // Pausing at or after the end leaves 0 seconds; starting from there runs the phase again at
    // full length.
    if (m_pausedRemaining <= 0)
        setPausedRemaining(phaseLength());
    const QDateTime end = now.addMSecs(millisecondsOf(m_pausedRemaining));
    setEndDate(end);
    // The wait counts a suspend, so a phase that ends while the machine sleeps ends at resume.
    m_finishTask->start(std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(end))), [this] { finishPhase(); });
}

void PomodoroTimer::reset()
{
    m_finishTask->cancel();
    setEndDate(std::nullopt);
    // The phase must change before phaseLength() is read, or a reset during a break would leave
    // focus with the break's length.
    setPhase(Phase::focus);
    setPausedRemaining(phaseLength());
}

void PomodoroTimer::skip()
{
    m_finishTask->cancel();
    setEndDate(std::nullopt);
    advance(false);
}

void PomodoroTimer::finishPhase()
{
    // A wait that outlived its phase (paused, reset or skipped since) ends nothing.
    if (!m_endDate)
        return;
    // advance() overwrites m_phase, while the callback and the notice need the phase that ended.
    const Phase ended = m_phase;
    // Cleared before advance(), so the next phase is already paused when its signals go out and
    // when the callback runs.
    setEndDate(std::nullopt);
    advance(true);
    m_onPhaseEnded(ended);
    m_sounds.play(SystemSound::eventFor(QStringLiteral("Glass")));
    postEndNotice(ended);
}

void PomodoroTimer::postEndNotice(Phase ended)
{
    UserNotificationRequest request;
    request.identifier = QStringLiteral("pomodoro");
    // Called after advance(): `ended` chooses the message, while m_phase is already the coming
    // break and decides whether the body says "long".
    if (ended == Phase::focus) {
        request.title = QStringLiteral("Focus session finished");
        request.body = QStringLiteral("Take a ") + (m_phase == Phase::longBreak ? QStringLiteral("long ") : QString())
            + QStringLiteral("break.");
    } else {
        request.title = QStringLiteral("Break is over");
        request.body = QStringLiteral("Ready for the next focus session.");
    }
    // The timer's own sound has played; the notice stays silent.
    request.sound = UserNotificationRequest::Sound::none;
    m_notifications.add(request);
}

void PomodoroTimer::advance(bool completed)
{
    Phase next = Phase::focus;
    if (m_phase == Phase::focus) {
        // The day key and the history trimming share this instant, so midnight cannot fall between
        // them.
        const QDateTime now = m_clock.now();
        const QString today = pellandrine::dayKey(now, m_zone);
        // The day rolls over when a focus phase is left, skipped ones included. A skip on a new
        // day therefore stores today with a count of 0 but adds no history entry.
        if (m_completedDay != today) {
            setCompletedDay(today);
            setCompletedFocusSessions(0);
        }
        next = Phase::shortBreak;
        if (completed) {
            // A hand-edited count at the top of the range stays there instead of wrapping.
            setCompletedFocusSessions(m_completedFocusSessions < std::numeric_limits<qint64>::max()
                                          ? m_completedFocusSessions + 1
                                          : m_completedFocusSessions);
            History history = m_history;
            // Overwrites today's entry with the running total, so the third session of the day
            // stores 3 rather than adding to the 2 before it.
            history.insert(today, m_completedFocusSessions);
            setHistory(pellandrine::FocusStats::trimmed(history, kPomodoroHistoryDays, now, m_zone));
            // A stored setting of 0 or less would divide by zero or make no sense as a cycle; it
            // counts as 1, giving a long break after each completed focus phase.
            const qint64 cycle = std::max<qint64>(1, sessionsUntilLongBreak());
            // With a cycle of 4, the counts 4 and 8 lead to a long break and 5 to a short one. The
            // count restarts each day, so the cycle does too.
            if (m_completedFocusSessions % cycle == 0)
                next = Phase::longBreak;
        }
    }
    qCDebug(lcFocus).noquote() << "focus timer:" << rawValue(m_phase) << (completed ? "completed" : "skipped")
                               << "then" << rawValue(next) << "with" << m_completedFocusSessions
                               << "focus sessions done today";
    // Phase first, since the length on the next line is that of the phase just set.
    setPhase(next);
    setPausedRemaining(phaseLength());
}

void PomodoroTimer::setLength(StoredSetting<qint64>& length, qint64 minutes)
{
    // assign() reports whether the value changed. The restart concerns the current phase whichever
    // length was set: giving the break length while focus is paused at 10:00 puts focus back to
    // its full length.
    const bool same = !length.assign(minutes);
    // A paused phase starts over at its length even when the length stays: lengthStored() does
    // that for a change.
    if (same && !isRunning())
        setPausedRemaining(phaseLength());
}

void PomodoroTimer::lengthStored(void (PomodoroTimer::*changed)())
{
    // Direct listeners of the length signal run before the remainder is renewed, so they may still
    // read the old one here.
    emit(this->*changed)();
    if (!isRunning())
        setPausedRemaining(phaseLength());
}

void PomodoroTimer::setFocusMinutes(qint64 minutes)
{
    setLength(m_focusMinutes, minutes);
}

void PomodoroTimer::setBreakMinutes(qint64 minutes)
{
    setLength(m_breakMinutes, minutes);
}

void PomodoroTimer::setLongBreakMinutes(qint64 minutes)
{
    setLength(m_longBreakMinutes, minutes);
}

void PomodoroTimer::setSessionsUntilLongBreak(qint64 count)
{
    // Leaves the current phase alone; advance() reads the new value when the next focus phase
    // completes.
    m_sessionsUntilLongBreak.assign(count);
}

void PomodoroTimer::setHistory(const History& history)
{
    QVariantMap stored;
    // The counts are stored as qint64 because pomodoroStoredHistory() rejects a history holding
    // any other kind.
    for (auto it = history.cbegin(); it != history.cend(); ++it)
        stored.insert(it.key(), QVariant::fromValue(it.value()));
    // Written before the comparison, so an unchanged history is saved as well, without a signal.
    m_defaults.setDictionary(kPomodoroHistoryKey, stored);
    if (history == m_history)
        return;
    m_history = history;
    emit historyChanged();
}

QVariantMap PomodoroTimer::historyValues() const
{
    QVariantMap values;
    for (auto it = m_history.cbegin(); it != m_history.cend(); ++it)
        values.insert(it.key(), QVariant::fromValue(it.value()));
    return values;
}

void PomodoroTimer::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void PomodoroTimer::setEndDate(std::optional<QDateTime> date)
{
    // This signal also announces isRunning, so a start or a pause reaches the views from here.
    if (m_endDate == date)
        return;
    m_endDate = std::move(date);
    emit endDateChanged();
}

void PomodoroTimer::setPausedRemaining(double seconds)
{
    if (m_pausedRemaining == seconds)
        return;
    m_pausedRemaining = seconds;
    emit pausedRemainingChanged();
}

void PomodoroTimer::setCompletedFocusSessions(qint64 count)
{
    // Stored even when the count in memory is the same, and before the signal, so listeners find
    // the new value already in the defaults.
    m_defaults.setInteger(kPomodoroDoneKey, count);
    if (m_completedFocusSessions == count)
        return;
    m_completedFocusSessions = count;
    emit completedFocusSessionsChanged();
}

void PomodoroTimer::setCompletedDay(const QString& day)
{
    m_defaults.setString(kPomodoroDoneDayKey, day);
    if (m_completedDay == day)
        return;
    m_completedDay = day;
    emit completedDayChanged();
}

} // namespace quorvelle
