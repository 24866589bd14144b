/*
 * Builds the list of pending context keys from the sessions, the next event and the water
 * reminder, each judged on its own against the same moment.
 */
#include "ContextKeys.h"

#include <PellandrineCore/time/EpochSecondsText.h>
#include <PellandrineCore/time/SaturatingDuration.h>

namespace pellandrine::ContextKeys {

QStringList make(const QList<AgentSession>& sessions, const std::optional<NextEvent>& next,
                 const WaterReminder& water, const QDateTime& now)
{
    QStringList keys;
    for (const AgentSession& session : sessions) {
        if (session.status == AgentStatus::needsInput)
            keys.append(QStringLiteral("agent:") + session.id);
    }
    // The validity checks matter because msecsTo returns 0 for an invalid time, which would pass
    // as an event starting right now.
    if (next && !next->isAllDay && next->start.isValid() && now.isValid()) {
        const qint64 untilStart = now.msecsTo(next->start);
        if (untilStart >= 0 && untilStart <= eventLeadMilliseconds)
            keys.append(QStringLiteral("event:") + next->id);
    }
    if (water.remindersOn && water.lastDrinkAt.isValid() && now.isValid()) {
        // A hand-edited interval of absurd length gives a due time beyond any date: never due.
        const QDateTime due = water.lastDrinkAt.addSecs(SaturatingDuration::secondsOfMinutes(water.intervalMinutes));
        if (due.isValid()) {
            const qint64 sinceDue = due.msecsTo(now);
            // A drink at 10:00 with a 90-minute interval is due at 11:30:00; the key appears then
            // and is gone at 11:31:00.
            if (sinceDue >= 0 && sinceDue < waterWindowMilliseconds)
                keys.append(QStringLiteral("water:") + epochSecondsText(due));
        }
    }
    return keys;
}

} // namespace pellandrine::ContextKeys
