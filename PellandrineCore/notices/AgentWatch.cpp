/*
 * Compares the sessions of each refresh with their last seen states, logs the differences, and
 * words them for a digest. observe keeps `last`, `runStart` and `log` in step; digest then works
 * from the log alone and asks each change for its line. Apart from that, setFront notes when an
 * agent leaves the front, and focusedAgents reads those times. The current time is handed in by
 * the caller throughout.
 */
#include "AgentWatch.h"

#include <PellandrineCore/agents/RunStarts.h>
#include <PellandrineCore/store/Saturating.h>
#include <PellandrineCore/time/SecondsBetween.h>

#include <algorithm>

namespace pellandrine {

// The run length shows only in the finished and stopped lines: 600 s reads as " after 10 min" and
// 45 s as " after 1 min".
std::optional<QString> AgentWatch::Change::line() const
{
    // Other tools' clocks give the run length: a negative or NaN one still reads as a minute.
    const QString after = ranFor ? QStringLiteral(" after ")
            + QString::number(std::max<qint64>(1, Saturating::toInt64(*ranFor / 60))) + QStringLiteral(" min")
                                 : QString();
    const QString about = detail ? QStringLiteral(" \u00B7 ") + *detail : QString();
    switch (to) {
    case AgentStatus::needsInput:
        return QStringLiteral("Waiting for you") + about;
    case AgentStatus::working:
        return QStringLiteral("Started working") + about;
    case AgentStatus::finished:
        return QStringLiteral("Finished") + after + about;
    case AgentStatus::idle:
        if (from == AgentStatus::needsInput || from == AgentStatus::working)
            return QStringLiteral("Stopped") + after + QStringLiteral(": no activity for 10 min");
        return std::nullopt;
    }
    return std::nullopt;
}

QString AgentWatch::DigestEntry::heading() const
{
    return project ? kind.displayName() + QStringLiteral(" \u00B7 ") + *project : kind.displayName();
}

void AgentWatch::observe(const QList<AgentSession>& sessions, const QDateTime& now)
{
    for (const AgentSession& session : sessions) {
        const bool ended = session.status == AgentStatus::finished || session.status == AgentStatus::idle;
        const auto previous = last.constFind(session.id);
        // A session seen for the first time has nothing to compare with, so it is stored without a
        // change. `previous` points into `last`, which is why the new state is inserted only at
        // the end of the pass.
        if (previous != last.cend() && previous->status != session.status) {
            Change change;
            change.sessionID = session.id;
            change.kind = session.kind;
            change.project = session.project;
            change.from = previous->status;
            change.to = session.status;
            // When the new state has no detail, the last seen one fills in.
            change.detail = session.detail ? session.detail : previous->detail;
            // The start is looked up before RunStarts::follow below gets the new status, since
            // that call may end the run.
            if (ended) {
                const auto started = runStart.constFind(session.id);
                if (started != runStart.cend())
                    change.ranFor = secondsBetween(*started, now);
            }
            change.at = now;
            log.append(change);
        }
        RunStarts::follow(runStart, session.id, session.status, now);
        // Unlike the run, the last state outlives a session's absence: a session that comes back
        // changed still tells the digest what it did meanwhile.
        last.insert(session.id, session);
    }
    RunStarts::forgetGone(runStart, sessions);
    // An age of exactly 21600 s is still kept.
    log.removeIf([&](const Change& change) { return secondsBetween(change.at, now) > logSpan; });
}

bool AgentWatch::setFront(std::optional<AgentKind> kind, const QDateTime& now)
{
    // The agent in front is stamped before the lookup below. Naming the same agent twice in a row
    // therefore gives 0 s away and the answer false, as does an agent that was never in front
    // before.
    if (front)
        lastFront.insert(*front, now);
    front = kind;
    if (!kind)
        return false;
    const auto left = lastFront.constFind(*kind);
    return left != lastFront.cend() && secondsBetween(*left, now) >= awayAtLeast;
}

QSet<AgentKind> AgentWatch::focusedAgents(const QDateTime& now) const
{
    QSet<AgentKind> kinds;
    for (auto entry = lastFront.cbegin(); entry != lastFront.cend(); ++entry)
        if (secondsBetween(entry.value(), now) <= focusLingers)
            kinds.insert(entry.key());
    // The agent in front may have no entry in `lastFront`, or one that is long past, so it is
    // added whatever the times say.
    if (front)
        kinds.insert(*front);
    return kinds;
}

QList<AgentWatch::DigestEntry> AgentWatch::digest(const QDateTime& since, const QSet<AgentKind>& leaveOut) const
{
    QList<DigestEntry> entries;
    // Maps a session to its index in `entries`; an index stays valid when an append moves the
    // list's storage, where a pointer would not.
    QHash<QString, qsizetype> entryOf;
    for (const Change& change : log) {
        if (!(change.at > since) || leaveOut.contains(change.kind))
            continue;
        // Changes without a line are skipped before an entry is made, so an entry holds at least
        // one line. Its kind and project are those of the session's first change that gets this
        // far.
        const std::optional<QString> text = change.line();
        if (!text)
            continue;
        const auto known = entryOf.constFind(change.sessionID);
        if (known != entryOf.cend()) {
            entries[*known].lines.append(*text);
        } else {
            entryOf.insert(change.sessionID, entries.size());
            entries.append(DigestEntry { change.sessionID, change.kind, change.project, { *text } });
        }
    }
    return entries;
}

} // namespace pellandrine
