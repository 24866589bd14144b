/*
 * Composes a notice from a session's kind, status and project. Every status but needs-input reads
 * as finished, so it suits only those two.
 */
#include "AgentNotification.h"

namespace pellandrine {

AgentNotification AgentNotification::forSession(const AgentSession& session)
{
    const QString name = session.kind.displayName();
    return {session.id,
            name + (session.status == AgentStatus::needsInput ? QStringLiteral(" needs you") : QStringLiteral(" finished")),
            session.project.value_or(name)};
}

} // namespace pellandrine
