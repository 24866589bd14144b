/*
 * Gathers the sessions of the readers in list order, skipping null readers, then sorts small keys
 * instead of the sessions and moves each session once into its final place.
 */
#include "SessionCollection.h"

#include <QtCore/QSet>

#include <algorithm>

namespace pellandrine {

QList<AgentSession> collectSessions(const AgentReaderList& readers, const AgentHome& home, const QDateTime& now)
{
    QList<AgentSession> collected;
    for (const auto& reader : readers) {
        if (reader)
            collected.append(reader->sessions(home, now));
    }
    return orderSessions(std::move(collected));
}

QList<AgentSession> orderSessions(QList<AgentSession> collected)
{
    // Sort keys taken once: comparing dates in the comparator would convert them on every step.
    struct Key {
        int status;
        qint64 updatedMs;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(collected.size());
    for (qsizetype i = 0; i < collected.size(); ++i)
        keys.push_back({collected[i].status.rawValue(), collected[i].updatedAt.toMSecsSinceEpoch(), i});
    // The lower raw status goes first, then the later update. Stability keeps reader order on full
    // ties, which also decides which copy of a repeated id stays.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.status != b.status ? a.status < b.status : a.updatedMs > b.updatedMs;
    });

    QList<AgentSession> ordered;
    ordered.reserve(collected.size());
    QSet<QString> seen;
    seen.reserve(collected.size());
    for (const Key& key : keys) {
        AgentSession& session = collected[key.index];
        // Sorted already, so the first copy met is the best placed: of a working and an idle one,
        // the working stays.
        if (seen.contains(session.id))
            continue;
        // The id is noted before the move below takes the session's contents.
        seen.insert(session.id);
        ordered.append(std::move(session));
    }
    return ordered;
}

} // namespace pellandrine
