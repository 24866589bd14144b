#include "AlarmClock.h"

#include "platform/Clock.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "platform/WakeTimer.h"

#include <PellandrineCore/time/NextWallTime.h>
#include <PellandrineCore/time/SaturatingDuration.h>

#include <QtCore/QPointer>

#include <algorithm>
#include <chrono>

namespace quorvelle {

namespace AlarmClockKeys {

const QString on = QStringLiteral("alarmOn");
const QString hour = QStringLiteral("alarmHour");
const QString minute = QStringLiteral("alarmMinute");
const QString snooze = QStringLiteral("alarmSnooze");
const QString snoozedUntil = QStringLiteral("alarmSnoozedUntil");

constexpr int defaultHour = 7;
constexpr int defaultMinute = 30;
constexpr int defaultSnooze = 10;

// One snooze fits an int of minutes; the upper bound only keeps the product in range.
constexpr qint64 maxSnooze = 1'000'000;

// The stored integer when it lies within [low, high], else the default: a hand-edited hour of 31
// would find no time to ring at, and a snooze of 0 would ring again at once.
template <qint64 low, qint64 high>
StoredFormat<qint64> inRange()
{
    return {[](const UserDefaults& defaults, const QString& key, const qint64& fallback) {
                const qint64 value = defaults.integer(key, fallback);
                return value >= low && value <= high ? value : fallback;
            },
            plainFormat<qint64>().write};
}

} // namespace AlarmClockKeys

AlarmClock::AlarmClock(Services services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_clock(services.clock)
    , m_sound(services.defaults, services.sounds)
    , m_zone(services.zone)
    , m_ringTask(services.wakeTimers.create())
    , m_silenceTask(services.wakeTimers.create())
    , m_isOn(m_defaults, AlarmClockKeys::on, false, this, &AlarmClock::isOnStored)
    , m_hour(m_defaults, AlarmClockKeys::hour, AlarmClockKeys::defaultHour, this, &AlarmClock::hourStored,
             AlarmClockKeys::inRange<0, 23>())
    , m_minute(m_defaults, AlarmClockKeys::minute, AlarmClockKeys::defaultMinute, this, &AlarmClock::minuteStored,
               AlarmClockKeys::inRange<0, 59>())
    , m_snoozeMinutes(m_defaults, AlarmClockKeys::snooze, AlarmClockKeys::defaultSnooze, this,
                      &AlarmClock::snoozeMinutesChanged, AlarmClockKeys::inRange<1, AlarmClockKeys::maxSnooze>())
{
    const QDateTime kept = m_defaults.date(AlarmClockKeys::snoozedUntil);
    if (!kept.isValid())
        return;
    const QDateTime now = m_clock.now();
    const std::optional<QDateTime> daily = pellandrine::nextWallTime(kept, hour(), minute(), m_zone);
    // A snooze the daily time has come round since is over: that ring has taken its place.
    if (isOn() && (kept > now || (daily && *daily > now))) {
        m_snoozedUntil = kept;
        m_snoozeMissed = kept <= now;
    } else {
        m_defaults.remove(AlarmClockKeys::snoozedUntil);
    }
}

AlarmClock::~AlarmClock()
{
    m_sound.stopLoop(m_loop);
}

void AlarmClock::setIsOn(bool on)
{
    const bool same = !m_isOn.assign(on);
    // A change re-arms through isOnStored().
    if (same)
        rearm();
}

void AlarmClock::setHour(int hour)
{
    if (hour < 0 || hour > 23)
        return;
    const bool same = !m_hour.assign(hour);
    if (same)
        rearm();
}

void AlarmClock::setMinute(int minute)
{
    if (minute < 0 || minute > 59)
        return;
    const bool same = !m_minute.assign(minute);
    if (same)
        rearm();
}

void AlarmClock::setSnoozeMinutes(int minutes)
{
    if (minutes < 1 || minutes > AlarmClockKeys::maxSnooze)
        return;
    // A pending snooze keeps its date.
    m_snoozeMinutes.assign(minutes);
}

void AlarmClock::isOnStored()
{
    emit isOnChanged();
    rearm();
}

void AlarmClock::timeStored(void (AlarmClock::*changed)())
{
    emit(this->*changed)();
    emit timeChanged();
    rearm();
}

void AlarmClock::rearm()
{
    setSnoozedUntil(std::nullopt);
    reschedule();
}

void AlarmClock::setSnoozedUntil(std::optional<QDateTime> date)
{
    if (m_snoozedUntil == date)
        return;
    m_snoozedUntil = std::move(date);
    m_snoozeMissed = false;
    if (m_snoozedUntil)
        m_defaults.setDate(AlarmClockKeys::snoozedUntil, *m_snoozedUntil);
    else
        m_defaults.remove(AlarmClockKeys::snoozedUntil);
    emit snoozedUntilChanged();
}

QDateTime AlarmClock::time() const
{
    const QDateTime now = m_clock.now();
    const std::optional<QDateTime> today
        = pellandrine::wallTimeOn(now.toTimeZone(m_zone).date(), hour(), minute(), m_zone);
    return today.value_or(now);
}

void AlarmClock::setTime(const QDateTime& date)
{
    if (!date.isValid())
        return;
    const QTime wall = date.toTimeZone(m_zone).time();
    if (wall.hour() != hour())
        setHour(wall.hour());
    if (wall.minute() != minute())
        setMinute(wall.minute());
}

std::optional<QDateTime> AlarmClock::nextFire(const QDateTime& date) const
{
    if (!isOn())
        return std::nullopt;
    if (m_snoozedUntil)
        return m_snoozedUntil;
    return pellandrine::nextWallTime(date, hour(), minute(), m_zone);
}

QDateTime AlarmClock::nextFireDate(const QDateTime& date) const
{
    return nextFire(date).value_or(QDateTime());
}

bool AlarmClock::isArmed() const
{
    return m_ringTask->isPending();
}

void AlarmClock::reschedule()
{
    m_ringTask->cancel();
    const std::optional<QDateTime> next = nextFire(m_clock.now());
    if (!next)
        return;
    waitUntil(*next);
}

void AlarmClock::waitUntil(const QDateTime& due)
{
    const qint64 delay = std::clamp<qint64>(m_clock.now().msecsTo(due), 0, kWallClockLookSeconds * 1000);
    const QPointer<AlarmClock> self(this);
    m_ringTask->start(std::chrono::milliseconds(delay), [self, due] {
        if (self)
            self->wake(due);
    });
}

void AlarmClock::wake(const QDateTime& due)
{
    const QDateTime now = m_clock.now();
    // Not due yet on the wall clock: the wait was a look (or the clock was set back). The next ring
    // is found again from now, as the daily time may now come before the one armed for: a clock set
    // back from the afternoon to 7:57 rings at 8:00 today, not tomorrow.
    if (now < due) {
        waitUntil(std::min(due, nextFire(now).value_or(due)));
        return;
    }
    const qint64 lateness = due.secsTo(now);
    const bool missedSnooze = m_snoozeMissed && m_snoozedUntil == due;
    if ((lateness >= kLateSeconds && !missedSnooze) || !m_isEnabled()) {
        setSnoozedUntil(std::nullopt);
        reschedule();
        return;
    }
    ring();
}

void AlarmClock::ring()
{
    setSnoozedUntil(std::nullopt);
    setIsRinging(true);
    m_onRing();
    // Silenced from outside: the ring stays until someone stops it, with nothing to hear.
    if (m_sound.isSilenced())
        return;
    // A ring that was not silenced before (switched off while ringing, then on again) hands over.
    m_sound.stopLoop(m_loop);
    m_loop = m_sound.startLoop(QStringLiteral("Glass"));
    const QPointer<AlarmClock> self(this);
    m_silenceTask->start(std::chrono::seconds(kRingSeconds), [self] {
        if (!self)
            return;
        self->silence();
        self->setSnoozedUntil(std::nullopt);
        self->reschedule();
    });
}

void AlarmClock::silence()
{
    m_sound.stopLoop(m_loop);
    m_loop = 0;
    m_silenceTask->cancel();
    setIsRinging(false);
}

void AlarmClock::snooze()
{
    silence();
    const qint64 seconds = pellandrine::SaturatingDuration::secondsOfMinutes(snoozeMinutes());
    setSnoozedUntil(
        m_clock.now().addMSecs(pellandrine::SaturatingDuration::millisecondsOf(double(seconds))));
    reschedule();
}

void AlarmClock::stop()
{
    silence();
    setSnoozedUntil(std::nullopt);
    reschedule();
}

void AlarmClock::setIsRinging(bool ringing)
{
    if (m_isRinging == ringing)
        return;
    m_isRinging = ringing;
    emit isRingingChanged();
}

} // namespace quorvelle
