#pragma once

#include "AgentSessionReader.h"
#include "FolderChanges.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace pellandrine {

// The refreshes of one reader list, in order: what collectSessions gives, but only when it differs
// from the previous answer, so a refresh that finds nothing new builds and hands over nothing.
// Each reader is told which watched folders changed; a reader whose answer is its previous one
// keeps it. Not thread-safe: one collection at a time, off the main thread. A new collector asks
// every reader for a full answer first.
class SessionCollector {
public:
    // The ordered sessions, or nothing when they are the previous call's. The first call always
    // answers.
    [[nodiscard]] std::optional<QList<AgentSession>> collect(const AgentReaderList& readers, const AgentHome& home,
                                                             const QDateTime& now, const FolderChanges& changes);
    // Every folder the readers want watched, as of the last collection.
    [[nodiscard]] static QStringList watchedFolders(const AgentReaderList& readers);

private:
    std::vector<QList<AgentSession>> m_answers;
    bool m_hasAnswered = false;
};

} // namespace pellandrine
