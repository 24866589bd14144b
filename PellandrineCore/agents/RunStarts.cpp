/*
 * Keeps the caller's table of session ids and run start times in step with what each refresh sees,
 * one status at a time and then by dropping absent ids.
 */
#include "RunStarts.h"

#include <QtCore/QSet>

namespace pellandrine {

void RunStarts::follow(QHash<QString, QDateTime>& starts, const QString& id, AgentStatus status, const QDateTime& now)
{
    switch (status) {
    case AgentStatus::needsInput:
    case AgentStatus::working:
        // Working at 10:00, then needing input at 10:05, still counts from 10:00.
        if (!starts.contains(id))
            starts.insert(id, now);
        break;
    case AgentStatus::finished:
    case AgentStatus::idle:
        starts.remove(id);
        break;
    }
}

void RunStarts::forgetGone(QHash<QString, QDateTime>& starts, const QList<AgentSession>& sessions)
{
    QSet<QString> present;
    present.reserve(sessions.size());
    for (const AgentSession& session : sessions)
        present.insert(session.id);
    // An empty session list clears the table.
    starts.removeIf([&](const QHash<QString, QDateTime>::iterator& entry) { return !present.contains(entry.key()); });
}

} // namespace pellandrine
