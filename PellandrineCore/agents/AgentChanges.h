#pragma once

#include "AgentSession.h"

#include <QtCore/QList>

namespace pellandrine {

// What changed between two consecutive refreshes that the user is told about: a session that was
// working and now needs the user or has finished. Nothing else counts: a session seen for the
// first time, one that aged to idle, one that vanished, and changes out of any status but working.
struct AgentChange {
    AgentSession session;
    // True when it finished, false when it now needs the user.
    bool finished = false;

    // Every such change from `previous` to `current`, in the order of `current`. A repeated id in
    // `previous` takes its first status.
    [[nodiscard]] static QList<AgentChange> between(const QList<AgentSession>& previous,
                                                    const QList<AgentSession>& current);
};

} // namespace pellandrine
