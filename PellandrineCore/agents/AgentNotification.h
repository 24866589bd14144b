#pragma once

#include "AgentSession.h"

#include <QtCore/QString>

namespace pellandrine {

// The desktop notice for a session that needs the user or has finished.
struct AgentNotification {
    // The session's id: a later notice of the same session replaces the earlier one.
    QString identifier;
    // "Cursor needs you", "Claude Code finished".
    QString title;
    // The project, else the tool's name.
    QString body;

    [[nodiscard]] static AgentNotification forSession(const AgentSession& session);
};

} // namespace pellandrine
