/*
 * Gathers the state of the models into one BuddySignals value for the time given. A source that is
 * null is skipped, and its fields keep their initial values. Building a snapshot also changes the
 * center: it takes m_pendingPhaseEnd, so an ended phase is reported in one snapshot only.
 */
#include "BuddyNoticeCenter.h"

#include "agents/AIUsageModel.h"
#include "agents/AgentsModel.h"
#include "calendar/CalendarModel.h"
#include "focus/PomodoroTimer.h"
#include "focus/WaterTracker.h"
#include "dock/AppModel.h"
#include "buddy/BuddyPreferences.h"
#include "system/BatteryReader.h"
#include "system/SystemMonitor.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace quorvelle {

using pellandrine::BuddyNotice;
using pellandrine::BuddySignals;

// What the rules see: one snapshot of every model the notices read.

BuddySignals BuddyNoticeCenter::makeSignals(const QDateTime& now)
{
    BuddySignals snapshot;
    if (AgentsModel* agents = m_sources.agents)
        snapshot.agents = agents->sessions();
    snapshot.focusedAgents = m_watch.focusedAgents(now);

    if (CalendarModel* calendar = m_sources.calendar) {
        QList<CalendarEvent> events = calendar->today();
        // Appended last, so its data wins below when the same event is also among today's.
        if (calendar->next())
            events.append(*calendar->next());
        // One meeting per event: the next event is usually also among today's.
        QHash<QString, BuddySignals::Meeting> byID;
        // QHash keeps no order, so the ids are listed as first met. Events A, B and then A again
        // give the order A, B, with A's data from its second appearance.
        QStringList order;
        for (const CalendarEvent& event : events) {
            if (event.isAllDay)
                continue;
            if (!byID.contains(event.id))
                order.append(event.id);
            byID.insert(event.id, BuddySignals::Meeting{event.id, event.title, event.start, event.meetingURL});
        }
        for (const QString& id : order)
            snapshot.meetings.append(byID.value(id));
    }

    if (AIUsageModel* usage = m_sources.aiUsage) {
        snapshot.claudeBlock = usage->claude().block;
        snapshot.claudeLimits = usage->claudeLimits();
        snapshot.codex = usage->codex();
    }
    // A budget below 1 leaves the field unset, so a stored 0 is not passed on as a limit.
    if (const qint64 budget = m_preferences.claudeBudgetTokens(); budget >= 1)
        snapshot.claudeBudgetTokens = budget;

    // A reader may exist and still report no level; the battery field then stays unset too.
    if (BatteryReader* battery = m_sources.battery)
        if (const auto level = battery->level())
            snapshot.battery = BuddySignals::Battery{level->percent, level->charging};
    if (SystemMonitor* system = m_sources.system) {
        snapshot.diskFreeBytes = system->diskFreeBytes();
        snapshot.cpuUsage = system->cpuUsage();
    }

    if (WaterTracker* water = m_sources.water) {
        const std::optional<pellandrine::Profile> profile = m_sources.model.activeProfile();
        bool hasWaterTile = false;
        // Without a water tile in the active profile no due time is set, even with reminders on.
        // The glass count below does not depend on the tile.
        if (profile)
            for (const pellandrine::DockItem& item : profile->items)
                hasWaterTile = hasWaterTile || item.widget == QStringLiteral("water");
        // The tracker's own due time, whose interval is held within range however large the
        // stored minutes; and today's glasses by the tile's day rule, not yesterday's stored count.
        if (hasWaterTile && water->remindersOn() && water->lastDrinkAt().isValid())
            snapshot.waterDueAt = water->dueDate();
        snapshot.waterGlassesToday = water->countOn(now);
    }

    if (PomodoroTimer* pomodoro = m_sources.pomodoro) {
        // Both conditions are needed: a running timer in another phase is not focus.
        snapshot.isFocusRunning = pomodoro->isRunning() && pomodoro->phase() == PomodoroTimer::Phase::focus;
        snapshot.focusSessionsToday = pomodoro->completedToday();
    }
    // The exchange hands over the value and empties the member in one step, so a second call
    // reports no ended phase.
    snapshot.phaseEnded = std::exchange(m_pendingPhaseEnd, std::nullopt);
    return snapshot;
}

} // namespace quorvelle
