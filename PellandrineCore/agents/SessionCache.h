#pragma once

#include "AgentSession.h"
#include "FolderChanges.h"
#include "LogFile.h"
#include "LogFolderTree.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pellandrine {

// Remembers what each log of one reader gave when it was last parsed, so an unchanged log is not
// read again. Holds exactly the last listing: logs not listed again are forgotten. Safe to share
// between threads; the lock is held only to copy or replace the table, never while parsing.
class SessionCache {
public:
    using Parse = std::function<std::optional<AgentSession>(const QString& url, const QDateTime& modified)>;

    // The session of every listed log, in listing order, with its status aged to `now`. A log is
    // parsed only when it is new or its modification time or size changed; a log that gave no
    // session is remembered as giving none.
    [[nodiscard]] QList<AgentSession> sessions(const QList<LogFile>& files, const QDateTime& now, const Parse& parse);

    // The same over the logs below `roots` (shaped as `shape`) modified in the AgentTiming::lookback
    // seconds before `now`, listing again only the folders `changes` holds. Nothing when the answer
    // cannot differ from the previous call's: no listed folder changed, and no session reached an
    // ageing step or left the lookback since. Collections run one at a time; a second call waits
    // for the first.
    [[nodiscard]] std::optional<QList<AgentSession>> changedSessions(const QStringList& roots, LogFolderTree::Shape shape,
                                                                     const QDateTime& now, const FolderChanges& changes,
                                                                     const Parse& parse);
    // The folders of the last listing made by changedSessions, for a watch.
    [[nodiscard]] QStringList watchedFolders();

private:
    struct Entry {
        QString url;
        qint64 modifiedNanoseconds = 0;
        qint64 size = 0;
        // Before ageing, so a reused session ages afresh on every collection.
        std::optional<AgentSession> session;
    };
    // In listing order: a folder lists in the same order until it changes, so a log is usually
    // found at its old place without hashing its path.
    using Entries = std::vector<Entry>;

    QMutex m_lock;
    std::shared_ptr<const Entries> m_entries = std::make_shared<const Entries>();

    // What changedSessions keeps between calls, under its own lock.
    QMutex m_listingLock;
    std::optional<LogFolderTree> m_tree;
    QStringList m_roots;
    bool m_hasListed = false;
    // The earliest moment at which the answer can change without any log changing.
    qint64 m_nextStepMs = 0;
};

} // namespace pellandrine
