/*
 * Looks for news in the agent sessions, the next event and the water reminder, and peeks the bar
 * when there is some. Each check turns them into keys, compares these with m_seen and ends by
 * calling onCheck. start puts check on a repeating timer, and check can also be called directly
 * from the object's own thread.
 */
#include "ContextPeeker.h"

#include "agents/AgentsModel.h"
#include "calendar/CalendarModel.h"
#include "focus/WaterTracker.h"
#include "platform/Clock.h"
#include "dock/AppSettings.h"

#include <PellandrineCore/notices/ContextKeys.h>

#include <QtCore/QThread>

#include <optional>

namespace quorvelle {

ContextPeeker::ContextPeeker(AgentsModel& agents, CalendarModel& calendar, WaterTracker& water,
                             AppSettings& settings, Peek peek, QObject* parent)
    : QObject(parent)
    , m_agents(agents)
    , m_calendar(calendar)
    , m_water(water)
    , m_settings(settings)
    , m_peek(std::move(peek))
{
}

ContextPeeker::~ContextPeeker() = default;

void ContextPeeker::check(const QDateTime& now)
{
    Q_ASSERT(QThread::currentThread() == thread());
    std::optional<pellandrine::ContextKeys::NextEvent> next;
    if (const auto& event = m_calendar.next())
        next = pellandrine::ContextKeys::NextEvent{event->id, event->start, event->isAllDay};
    const pellandrine::ContextKeys::WaterReminder water{m_water.remindersOn(), m_water.lastDrinkAt(),
                                                        m_water.intervalMinutes()};
    bool hasNew = false;
    for (const QString& key : pellandrine::ContextKeys::make(m_agents.sessions(), next, water, now)) {
        if (m_seen.contains(key))
            continue;
        // Recorded before the setting is read, so a key met while peeking is off counts as seen.
        m_seen.insert(key);
        hasNew = true;
    }
    // Several new things in one check make one peek.
    if (hasNew && m_settings.barPeeksForContext())
        m_peek();
    // Runs even when nothing was new. It must hold a callable, since calling an empty
    // std::function throws.
    onCheck(now);
}

void ContextPeeker::start(const Clock& clock, Scheduler& scheduler)
{
    // The timer doubles as the started mark: a second call keeps the first clock and scheduler.
    if (m_timer)
        return;
    m_timer = scheduler.timer(Scheduler::Timer::Mode::repeating, [this, &clock] { check(clock.now()); });
    m_timer->start(checkInterval);
}

} // namespace quorvelle
