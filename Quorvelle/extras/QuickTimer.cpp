/*
 * Runs a countdown to a stored end moment, then a short finished state, both on the one m_task.
 * start sets m_endDate and arms the task; when it fires, finish swaps m_endDate for m_finishedAt,
 * plays the sound, runs the callback and arms the task again to clear m_finishedAt.
 */
#include "QuickTimer.h"

#include "platform/Clock.h"
#include "platform/WakeTimer.h"

#include <PellandrineCore/time/SaturatingDuration.h>

#include <QtCore/QPointer>

#include <algorithm>
#include <chrono>

namespace quorvelle {

QuickTimer::QuickTimer(Services services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_sound(services.defaults, services.sounds)
    , m_task(services.wakeTimers.create())
{
}

QuickTimer::~QuickTimer() = default;

void QuickTimer::setDuration(double seconds)
{
    if (m_duration == seconds)
        return;
    m_duration = seconds;
    emit durationChanged();
}

double QuickTimer::remaining(const QDateTime& date) const
{
    if (!m_endDate)
        return m_duration;
    // Past the end msecsTo turns negative, so it is held at 0; 1500 ms left gives 1.5.
    return std::max(0.0, double(date.msecsTo(*m_endDate)) / 1000.0);
}

void QuickTimer::start(qint64 minutes)
{
    // The task may still hold an earlier countdown or the clearing of a finished state, which must
    // not fire into the new one.
    m_task->cancel();
    setDuration(double(pellandrine::SaturatingDuration::secondsOfMinutes(minutes)));
    setFinishedAt(std::nullopt);
    const QDateTime now = m_clock.now();
    setEndDate(now.addMSecs(pellandrine::SaturatingDuration::millisecondsOf(m_duration)));
    // A countdown counts elapsed time, a suspend included; setting the clock does not move its end.
    const QPointer<QuickTimer> self(this);
    m_task->start(std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(*m_endDate))), [self] {
        if (self)
            self->finish();
    });
}

void QuickTimer::cancel()
{
    m_task->cancel();
    setEndDate(std::nullopt);
    setFinishedAt(std::nullopt);
}

void QuickTimer::finish()
{
    setEndDate(std::nullopt);
    setFinishedAt(m_clock.now());
    m_sound.play(QStringLiteral("Glass"));
    m_onDone();
    const QPointer<QuickTimer> self(this);
    m_task->start(std::chrono::seconds(kFinishedSeconds), [self] {
        if (self)
            self->setFinishedAt(std::nullopt);
    });
}

void QuickTimer::setEndDate(std::optional<QDateTime> date)
{
    // Setting the same value again emits nothing. isRunning shares this signal, as it is read from
    // the same field.
    if (m_endDate == date)
        return;
    m_endDate = std::move(date);
    emit endDateChanged();
}

void QuickTimer::setFinishedAt(std::optional<QDateTime> date)
{
    if (m_finishedAt == date)
        return;
    m_finishedAt = std::move(date);
    emit finishedAtChanged();
}

} // namespace quorvelle
