#pragma once

#include "AgentHome.h"
#include "AgentSession.h"
#include "FolderChanges.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace pellandrine {

// A source of sessions: one per tool. Synchronous and never fails: a missing tool, an unreadable
// file or a failing query gives fewer sessions or none. Runs off the main thread.
class AgentSessionReader {
public:
    virtual ~AgentSessionReader() = default;

    // The tool's sessions changed in the last AgentTiming::lookback seconds before `now`.
    [[nodiscard]] virtual QList<AgentSession> sessions(const AgentHome& home, const QDateTime& now) const = 0;

    // The same, told which of the folders it watches changed since its previous call: a reader of
    // log folders lists again only those. Nothing when the answer is the previous call's.
    [[nodiscard]] virtual std::optional<QList<AgentSession>> changedSessions(const AgentHome& home, const QDateTime& now,
                                                                             const FolderChanges& changes) const
    {
        (void)changes;
        return sessions(home, now);
    }
    // The folders whose changes should reach changedSessions, as of its last call; none by default.
    [[nodiscard]] virtual QStringList watchedFolders() const { return {}; }
};

using AgentReaderList = std::vector<std::shared_ptr<const AgentSessionReader>>;

} // namespace pellandrine
