/*
 * Runs a repeating cycle of waiting, alerting and counting on one timer, which holds either the
 * wait for the next due moment or the 20 seconds of an eye break. schedule() arms the wait and
 * fire() ends it: an eye break then runs its course and counts itself, while a stand-up reminder
 * stays due until takeBreak() counts it or restart() drops it. Each path leads back to schedule(),
 * so the cycle goes on while the switch is on.
 */
#include "BreakReminder.h"

#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/WakeTimer.h"

#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/SaturatingDuration.h>

#include <QtCore/QPointer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace quorvelle {

namespace BreakReminderRules {

// A hand-edited interval of 0 or less would make every due moment due again at once: an endless
// round of sounds and reveals. One minute is the least.
qint64 usableInterval(qint64 minutes)
{
    return std::max<qint64>(1, minutes);
}

} // namespace BreakReminderRules

QString BreakReminder::keyPrefix(Kind kind)
{
    return kind == Kind::eyes ? QStringLiteral("eyeBreak") : QStringLiteral("standUp");
}

// The initializers call key(), which reads m_kind, and usedInterval(), which reads
// m_storedInterval. Both members must therefore stay declared ahead of the ones built from them.
BreakReminder::BreakReminder(Kind kind, Services services, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_defaults(services.defaults)
    , m_clock(services.clock)
    , m_sound(services.defaults, services.sounds)
    , m_zone(services.zone)
    , m_task(services.wakeTimers.create())
    , m_isOn(m_defaults, key("On"), true, this, &BreakReminder::isOnStored)
    , m_storedInterval(m_defaults, key("Interval"), kDefaultStandMinutes, this, &BreakReminder::intervalStored)
    , m_intervalMinutes(usedInterval())
    , m_countToday(0)
{
    const QDateTime now = m_clock.now();
    if (m_defaults.kind(key("Day")) == UserDefaults::Kind::String
        && m_defaults.string(key("Day")) == pellandrine::dayKey(now, m_zone))
        // A hand-edited count below zero counts as none: "-3 today" means nothing, and the next
        // break must count one, not step towards zero.
        m_countToday = std::max<qint64>(0, m_defaults.integer(key("Count"), 0));
    // Only the date is worked out here, with no timer and no signal: 20 minutes become 1200
    // seconds, then 1,200,000 milliseconds.
    m_nextDue = now.addMSecs(pellandrine::SaturatingDuration::millisecondsOf(
        double(pellandrine::SaturatingDuration::secondsOfMinutes(m_intervalMinutes))));
}

BreakReminder::~BreakReminder() = default;

QString BreakReminder::key(const char* suffix) const
{
    return keyPrefix(m_kind) + QLatin1String(suffix);
}

qint64 BreakReminder::usedInterval() const
{
    return m_kind == Kind::eyes ? kEyeIntervalMinutes : BreakReminderRules::usableInterval(m_storedInterval.value());
}

void BreakReminder::setIsOn(bool on)
{
    const bool same = !m_isOn.assign(on);
    // A change restarts through isOnStored().
    if (same)
        restart();
}

void BreakReminder::setIntervalMinutes(qint64 minutes)
{
    // An unchanged value does not come back through intervalStored(), so the fresh wait has to be
    // started here.
    const bool same = !m_storedInterval.assign(minutes);
    if (same)
        restart();
}

void BreakReminder::isOnStored()
{
    emit isOnChanged();
    restart();
}

void BreakReminder::intervalStored()
{
    // Different stored values can give the same used one: going from 0 to 1 uses one minute both
    // times, so nothing is announced, yet the wait still starts over.
    const qint64 used = usedInterval();
    if (m_intervalMinutes != used) {
        m_intervalMinutes = used;
        emit intervalMinutesChanged();
    }
    restart();
}

// Also true during an eye break, whose 20 seconds run on the same timer.
bool BreakReminder::isWaiting() const
{
    return m_task->isPending();
}

void BreakReminder::restart()
{
    setBreakEnds(std::nullopt);
    setIsDue(false);
    schedule(m_clock.now());
}

void BreakReminder::schedule(const QDateTime& from)
{
    m_task->cancel();
    const qint64 seconds = pellandrine::SaturatingDuration::secondsOfMinutes(m_intervalMinutes);
    // The date moves even when the switch is off; only the wait is left out.
    setNextDue(from.addMSecs(pellandrine::SaturatingDuration::millisecondsOf(double(seconds))));
    if (!isOn())
        return;
    const QDateTime due = m_nextDue;
    // A due moment already past gives a wait of zero, and fire() then judges how late it is. With
    // `from` 25 minutes ago and a 20 minute interval, it is 300 seconds late and gets skipped.
    const qint64 delay = std::max<qint64>(0, m_clock.now().msecsTo(due));
    const QPointer<BreakReminder> self(this);
    m_task->start(std::chrono::milliseconds(delay), [self, due] {
        if (self)
            self->fire(due);
    });
}

void BreakReminder::fire(const QDateTime& due)
{
    const QDateTime now = m_clock.now();
    // 119 seconds late still alerts, 120 does not. The next wait counts from now rather than from
    // the missed moment, so missed rounds do not pile up. A stand-up reminder already due stays
    // due.
    if (due.secsTo(now) >= kLateSeconds || !m_isEnabled()) {
        schedule(now);
        return;
    }
    if (m_kind == Kind::eyes) {
        startEyeBreak(true);
        return;
    }
    m_sound.play(QStringLiteral("Purr"));
    m_onDue();
    // The next reminder follows one interval later whether or not the user reacts.
    schedule(m_clock.now());
    // Set after schedule(), so whoever hears isDueChanged already finds the next due moment in
    // nextDue.
    setIsDue(true);
}

void BreakReminder::startEyeBreak(bool announce)
{
    setBreakEnds(m_clock.now().addSecs(kEyeBreakSeconds));
    if (announce) {
        m_sound.play(QStringLiteral("Purr"));
        m_onDue();
    }
    const QPointer<BreakReminder> self(this);
    // The next interval starts when the break ends: a break begun at 10:00:00 ends at 10:00:20,
    // and the next is due at 10:20:20.
    m_task->start(std::chrono::seconds(kEyeBreakSeconds), [self] {
        if (!self)
            return;
        self->setBreakEnds(std::nullopt);
        self->countBreak();
        self->m_sound.play(QStringLiteral("Tink"));
        self->schedule(self->m_clock.now());
    });
}

void BreakReminder::takeBreak()
{
    // Works with the switch off too. Taken during a running eye break, it starts the 20 seconds
    // over, and the part already spent is not counted.
    m_task->cancel();
    setIsDue(false);
    if (m_kind == Kind::eyes) {
        startEyeBreak(false);
        return;
    }
    countBreak();
    schedule(m_clock.now());
}

void BreakReminder::countBreak()
{
    const QString today = pellandrine::dayKey(m_clock.now(), m_zone);
    const bool storedToday
        = m_defaults.kind(key("Day")) == UserDefaults::Kind::String && m_defaults.string(key("Day")) == today;
    // With 5 left from yesterday, the count drops to 0 here and the line below makes it 1.
    if (!storedToday && m_countToday != 0)
        setCountToday(0);
    // A hand-edited count at the top of the range stays there rather than overflowing.
    setCountToday(m_countToday == std::numeric_limits<qint64>::max() ? m_countToday : m_countToday + 1);
    // The count is written before the day. Until the day follows, a new count stands beside the
    // old day and would be ignored at the next start; the other order could pass yesterday's count
    // off as today's.
    m_defaults.setInteger(key("Count"), m_countToday);
    m_defaults.setString(key("Day"), today);
}

void BreakReminder::setNextDue(const QDateTime& date)
{
    if (m_nextDue == date)
        return;
    m_nextDue = date;
    emit nextDueChanged();
}

void BreakReminder::setBreakEnds(std::optional<QDateTime> date)
{
    if (m_breakEnds == date)
        return;
    m_breakEnds = std::move(date);
    emit breakEndsChanged();
}

void BreakReminder::setIsDue(bool due)
{
    if (m_isDue == due)
        return;
    m_isDue = due;
    emit isDueChanged();
}

void BreakReminder::setCountToday(qint64 count)
{
    if (m_countToday == count)
        return;
    m_countToday = count;
    emit countTodayChanged();
}

} // namespace quorvelle
