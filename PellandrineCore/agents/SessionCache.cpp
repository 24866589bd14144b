#include "SessionCache.h"

#include "AgentTiming.h"

#include <QtCore/QHash>
#include <QtCore/QMutexLocker>

#include <algorithm>
#include <limits>

namespace pellandrine {

QList<AgentSession> SessionCache::sessions(const QList<LogFile>& files, const QDateTime& now, const Parse& parse)
{
    std::shared_ptr<const Entries> previous;
    {
        const QMutexLocker locker(&m_lock);
        previous = m_entries;
    }

    // Built only when a log is not at its old place in the listing.
    QHash<QString, size_t> previousIndex;
    const auto findPrevious = [&](size_t position, const QString& url) -> const Entry* {
        if (position < previous->size() && (*previous)[position].url == url)
            return &(*previous)[position];
        if (previousIndex.isEmpty() && !previous->empty()) {
            previousIndex.reserve(qsizetype(previous->size()));
            for (size_t i = 0; i < previous->size(); ++i)
                previousIndex.insert((*previous)[i].url, i);
        }
        const auto found = previousIndex.constFind(url);
        return found == previousIndex.constEnd() ? nullptr : &(*previous)[*found];
    };

    const qint64 nowMs = now.toMSecsSinceEpoch();
    QList<AgentSession> result;
    result.reserve(files.size());
    auto next = std::make_shared<Entries>();
    next->reserve(size_t(files.size()));
    for (const LogFile& file : files) {
        const Entry* known = findPrevious(next->size(), file.url);
        if (known && known->modifiedNanoseconds == file.modifiedNanoseconds && known->size == file.size)
            next->push_back(*known);
        else
            next->push_back(Entry{file.url, file.modifiedNanoseconds, file.size, parse(file.url, file.modified)});
        if (const auto& session = next->back().session) {
            result.append(*session);
            const double age = double(nowMs - file.modified.toMSecsSinceEpoch()) / 1000.0;
            result.back().status = AgentTiming::aged(session->status, age);
        }
    }

    const QMutexLocker locker(&m_lock);
    m_entries = std::move(next);
    return result;
}

namespace {

// When the aged answer next changes by itself: a working or finished session turning idle, or any
// session leaving the lookback window. Early is harmless (the answer is built and compared), late
// would show a stale status, so each step is taken at its first possible millisecond.
qint64 sessionCacheNextStep(const QList<AgentSession>& sessions)
{
    qint64 next = std::numeric_limits<qint64>::max();
    for (const AgentSession& session : sessions) {
        const qint64 updated = session.updatedAt.toMSecsSinceEpoch();
        next = std::min(next, updated + qint64(AgentTiming::lookback * 1000));
        if (session.status == AgentStatus::working)
            next = std::min(next, updated + qint64(AgentTiming::workingIdleAfter * 1000));
        else if (session.status == AgentStatus::finished)
            next = std::min(next, updated + qint64(AgentTiming::finishedIdleAfter * 1000));
    }
    return next;
}

} // namespace

std::optional<QList<AgentSession>> SessionCache::changedSessions(const QStringList& roots, LogFolderTree::Shape shape,
                                                                 const QDateTime& now, const FolderChanges& changes,
                                                                 const Parse& parse)
{
    const QMutexLocker locker(&m_listingLock);
    if (!m_tree || m_tree->shape() != shape) {
        m_tree.emplace(shape);
        m_hasListed = false;
    }
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const bool listingChanged = !m_hasListed || roots != m_roots || m_tree->isTouchedBy(changes);
    if (!listingChanged && nowMs < m_nextStepMs)
        return std::nullopt;
    m_roots = roots;
    m_hasListed = true;
    // The window the next step is reckoned against: one cutoff for both.
    const QDateTime since = now.addMSecs(-qint64(AgentTiming::lookback * 1000));
    QList<AgentSession> answer = sessions(m_tree->logs(roots, since, changes), now, parse);
    m_nextStepMs = sessionCacheNextStep(answer);
    return answer;
}

QStringList SessionCache::watchedFolders()
{
    const QMutexLocker locker(&m_listingLock);
    return m_tree ? m_tree->folders() : QStringList();
}

} // namespace pellandrine
