#pragma once

#include "AgentHome.h"
#include "AgentSession.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <memory>
#include <vector>

namespace pellandrine {

// A source of sessions: one per tool. Synchronous and never fails: a missing tool, an unreadable
// file or a failing query gives fewer sessions or none. Runs off the main thread.
class AgentSessionReader {
public:
    virtual ~AgentSessionReader() = default;

    // The tool's sessions changed in the last AgentTiming::lookback seconds before `now`.
    [[nodiscard]] virtual QList<AgentSession> sessions(const AgentHome& home, const QDateTime& now) const = 0;
};

using AgentReaderList = std::vector<std::shared_ptr<const AgentSessionReader>>;

} // namespace pellandrine
