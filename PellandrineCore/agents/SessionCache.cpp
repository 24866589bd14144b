#include "SessionCache.h"

#include "AgentTiming.h"

#include <QtCore/QHash>
#include <QtCore/QMutexLocker>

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

} // namespace pellandrine
