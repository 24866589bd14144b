/*
 * Finds the sessions to tell the user about by looking up each current id in a hash of the
 * previous statuses, which avoids scanning the earlier list for every session.
 */
#include "AgentChanges.h"

#include <QtCore/QHash>

namespace pellandrine {

QList<AgentChange> AgentChange::between(const QList<AgentSession>& previous, const QList<AgentSession>& current)
{
    QHash<QString, AgentStatus> before;
    before.reserve(previous.size());
    for (const AgentSession& session : previous) {
        // QHash::insert replaces an existing value, so without this test a repeated id would take
        // its last status.
        if (!before.contains(session.id))
            before.insert(session.id, session.status);
    }

    QList<AgentChange> changes;
    for (const AgentSession& session : current) {
        const auto found = before.constFind(session.id);
        if (found == before.constEnd() || *found != AgentStatus::working)
            continue;
        if (session.status == AgentStatus::finished)
            changes.append({session, true});
        else if (session.status == AgentStatus::needsInput)
            changes.append({session, false});
    }
    return changes;
}

} // namespace pellandrine
