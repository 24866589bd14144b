#include "WaterTracker.h"

#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifications.h"

#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/SaturatingDuration.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quorvelle {

namespace {

const QString kWaterCountKey = QStringLiteral("waterCount");
const QString kWaterDayKey = QStringLiteral("waterDay");
const QString kWaterLastDrinkKey = QStringLiteral("waterLastDrink");
const QString kWaterGoalKey = QStringLiteral("waterGoal");
const QString kWaterIntervalKey = QStringLiteral("waterInterval");
const QString kWaterRemindersKey = QStringLiteral("waterReminders");
// A reminder never comes sooner than this, also when a glass is long overdue.
constexpr qint64 kWaterShortestReminderMs = 60'000;

} // namespace

WaterTracker::WaterTracker(Services services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_clock(services.clock)
    , m_notifications(services.notifications)
    , m_zone(services.zone)
    , m_goal(m_defaults, kWaterGoalKey, 8, this, &WaterTracker::goalChanged)
    , m_intervalMinutes(m_defaults, kWaterIntervalKey, 30, this, &WaterTracker::intervalStored)
    , m_remindersOn(m_defaults, kWaterRemindersKey, true, this, &WaterTracker::remindersOnStored)
{
    const QDateTime now = m_clock.now();
    // The stored count and its day stay as they are; the count only reads as today's on its day.
    m_count = std::max<qint64>(0, m_defaults.integer(kWaterCountKey, 0));
    if (m_defaults.kind(kWaterDayKey) == UserDefaults::Kind::String)
        m_day = m_defaults.string(kWaterDayKey);
    m_lastDrinkAt = m_defaults.date(kWaterLastDrinkKey, now);
    if (!m_lastDrinkAt.isValid())
        m_lastDrinkAt = now;
    m_defaults.setDate(kWaterLastDrinkKey, m_lastDrinkAt);
    scheduleReminder();
}

qint64 WaterTracker::intervalMilliseconds() const
{
    return pellandrine::SaturatingDuration::millisecondsOf(
        double(pellandrine::SaturatingDuration::secondsOfMinutes(intervalMinutes())));
}

QDateTime WaterTracker::dueDate() const
{
    return m_lastDrinkAt.addMSecs(intervalMilliseconds());
}

qint64 WaterTracker::countOn(const QDateTime& date) const
{
    return m_day == pellandrine::dayKey(date, m_zone) ? m_count : 0;
}

qint64 WaterTracker::countToday() const
{
    return countOn(m_clock.now());
}

void WaterTracker::add(qint64 glasses)
{
    const QDateTime now = m_clock.now();
    const QString today = pellandrine::dayKey(now, m_zone);
    qint64 count = m_day == today ? m_count : 0;
    // Held at the ends of the range rather than wrapping, and never below 0.
    if (__builtin_add_overflow(count, glasses, &count))
        count = glasses < 0 ? 0 : std::numeric_limits<qint64>::max();
    count = std::max<qint64>(0, count);
    if (count != m_count) {
        m_count = count;
        emit countChanged();
    }
    // The count is today's from here on, also for the reminder's text.
    if (m_day != today) {
        m_day = today;
        emit dayChanged();
    }
    if (glasses >= 1) {
        if (m_lastDrinkAt != now) {
            m_lastDrinkAt = now;
            emit lastDrinkAtChanged();
            emit dueDateChanged();
        }
        m_defaults.setDate(kWaterLastDrinkKey, now);
        scheduleReminder();
    }
    m_defaults.setInteger(kWaterCountKey, m_count);
    m_defaults.setString(kWaterDayKey, today);
}

double WaterTracker::level(const QDateTime& date) const
{
    const double ratio = double(m_lastDrinkAt.msecsTo(date)) / double(intervalMilliseconds());
    if (ratio >= 0)
        return 1 - std::min(ratio, 1.0);
    // A last glass later than `date`, or 0 / 0 at the moment of a glass with no interval.
    return 1;
}

double WaterTracker::secondsUntilDue(const QDateTime& date) const
{
    return std::max(0.0, double(date.msecsTo(dueDate())) / 1000.0);
}

void WaterTracker::scheduleReminder()
{
    m_notifications.removePending(QStringLiteral("water"));
    if (!remindersOn())
        return;
    UserNotificationRequest request;
    request.identifier = QStringLiteral("water");
    request.title = QStringLiteral("Time for some water");
    // Today's glasses: a count left from yesterday reads 0 until the first glass of today.
    request.body = QString::number(countToday()) + QStringLiteral(" of ") + QString::number(goal())
        + QStringLiteral(" glasses today.");
    request.sound = UserNotificationRequest::Sound::standard;
    request.delay = std::chrono::milliseconds(std::max(kWaterShortestReminderMs, m_clock.now().msecsTo(dueDate())));
    m_notifications.add(request);
}

void WaterTracker::setGoal(qint64 goal)
{
    m_goal.assign(goal);
}

void WaterTracker::setIntervalMinutes(qint64 minutes)
{
    const bool same = !m_intervalMinutes.assign(minutes);
    // A change schedules through intervalStored().
    if (same)
        scheduleReminder();
}

void WaterTracker::setRemindersOn(bool on)
{
    const bool same = !m_remindersOn.assign(on);
    if (same)
        scheduleReminder();
}

void WaterTracker::intervalStored()
{
    emit intervalMinutesChanged();
    emit dueDateChanged();
    scheduleReminder();
}

void WaterTracker::remindersOnStored()
{
    emit remindersOnChanged();
    scheduleReminder();
}

} // namespace quorvelle
