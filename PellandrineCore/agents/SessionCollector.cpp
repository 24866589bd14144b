/*
 * Keeps the last answer of each reader, replaces those that changed, and merges and orders them
 * all again only when at least one did.
 */
#include "SessionCollector.h"

#include "SessionCollection.h"

namespace pellandrine {

std::optional<QList<AgentSession>> SessionCollector::collect(const AgentReaderList& readers, const AgentHome& home,
                                                             const QDateTime& now, const FolderChanges& changes)
{
    // Answers belong to readers by index, so readers must keep their places between calls; a
    // different count drops all answers and starts over.
    if (m_answers.size() != readers.size()) {
        m_answers.assign(readers.size(), {});
        m_hasAnswered = false;
    }
    // Makes the first call answer even when no reader has a session.
    bool changed = !m_hasAnswered;
    for (size_t i = 0; i < readers.size(); ++i) {
        if (!readers[i])
            continue;
        // Until this collector has answered once, every reader answers in full.
        std::optional<QList<AgentSession>> answer =
            readers[i]->changedSessions(home, now, m_hasAnswered ? changes : FolderChanges::all());
        // A reader without a watch answers every time: an equal answer is no change.
        if (answer && *answer != m_answers[i]) {
            m_answers[i] = std::move(*answer);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    m_hasAnswered = true;
    QList<AgentSession> collected;
    qsizetype total = 0;
    for (const QList<AgentSession>& answer : m_answers)
        total += answer.size();
    collected.reserve(total);
    // Copied, not moved: the next call compares against these answers. If only the second of three
    // readers changed, the other two add what they gave before. Reader order matters, as the sort
    // keeps it on ties.
    for (const QList<AgentSession>& answer : m_answers)
        collected.append(answer);
    return orderSessions(std::move(collected));
}

QStringList SessionCollector::watchedFolders(const AgentReaderList& readers)
{
    QStringList folders;
    for (const auto& reader : readers) {
        if (reader)
            folders.append(reader->watchedFolders());
    }
    return folders;
}

} // namespace pellandrine
