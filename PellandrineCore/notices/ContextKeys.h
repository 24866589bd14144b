#pragma once

#include <PellandrineCore/agents/AgentSession.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// The things in the user's context that are worth a glance at the bar, each named by a key that
// stays the same while the thing is pending: "agent:<id>" for a session that needs input,
// "event:<id>" for the next timed event starting within two minutes, "water:<due time>" for a
// glass that fell due less than a minute ago.
namespace ContextKeys {

// The next calendar event, as far as the keys need it.
struct NextEvent {
    QString id;
    QDateTime start;
    bool isAllDay = false;
};

// The water reminder, as far as the keys need it.
struct WaterReminder {
    bool remindersOn = false;
    QDateTime lastDrinkAt;
    qint64 intervalMinutes = 0;
};

// An event counts from 120 s before its start to its start, both included.
inline constexpr qint64 eventLeadMilliseconds = 120'000;
// A due glass counts from its due time for just under a minute.
inline constexpr qint64 waterWindowMilliseconds = 60'000;

// The keys at `now`: agents in list order, then the event, then the water reminder.
[[nodiscard]] QStringList make(const QList<AgentSession>& sessions, const std::optional<NextEvent>& next,
                               const WaterReminder& water, const QDateTime& now);

} // namespace ContextKeys

} // namespace pellandrine
