#pragma once

#include "AgentSessionReader.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace pellandrine {

// One refresh: every reader's sessions, needs-input first, then working, finished and idle, the
// most recently updated first within a status, otherwise in reader order. An id is kept once, at
// its first place in that order (two tools' stores can repeat a session), so consumers may key
// by id.
[[nodiscard]] QList<AgentSession> collectSessions(const AgentReaderList& readers, const AgentHome& home,
                                                  const QDateTime& now);
// The order and the removal of repeated ids of collectSessions, over sessions already collected in
// reader order.
[[nodiscard]] QList<AgentSession> orderSessions(QList<AgentSession> collected);

} // namespace pellandrine
