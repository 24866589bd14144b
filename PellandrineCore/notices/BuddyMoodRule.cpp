/*
 * Picks one mood by testing conditions from the most pressing to the least and returning at the
 * first that holds. The agent sessions feed several of the tests, and the time of the last
 * activity decides between sleeping and idle. Nothing is changed along the way, so the order of
 * the tests alone settles conflicts.
 */
#include "BuddyMoodRule.h"

#include <algorithm>

namespace pellandrine {

QDateTime BuddyMoodRule::lastActivity() const
{
    // May be invalid; any valid time then replaces it. If none is found the result stays invalid,
    // which evaluate reads as no known activity.
    QDateTime latest = lastInteractionAt;
    if (lastNoticeAt && lastNoticeAt->isValid() && (!latest.isValid() || *lastNoticeAt > latest))
        latest = *lastNoticeAt;
    for (const AgentSession& session : sessions) {
        if (session.updatedAt.isValid() && (!latest.isValid() || session.updatedAt > latest))
            latest = session.updatedAt;
    }
    return latest;
}

BuddyMood BuddyMoodRule::evaluate() const
{
    const auto has = [this](AgentStatus status) {
        return std::any_of(sessions.cbegin(), sessions.cend(),
                           [status](const AgentSession& session) { return session.status == status; });
    };
    if (errorUntil && errorUntil->isValid() && now < *errorUntil)
        return BuddyMood::error;
    if (has(AgentStatus::needsInput))
        return BuddyMood::needsInput;
    if (isThinking)
        return BuddyMood::thinking;
    if (isListening)
        return BuddyMood::listening;
    if (has(AgentStatus::working))
        return BuddyMood::working;
    const bool recentlyDone = std::any_of(sessions.cbegin(), sessions.cend(), [this](const AgentSession& session) {
        // The limit is strict: 599 s after the update still reads as done, 600 s does not. An
        // update time later than now gives a negative span and also counts as done.
        return session.status == AgentStatus::finished && session.updatedAt.isValid()
            && session.updatedAt.msecsTo(now) < doneSeconds * 1000;
    });
    if (recentlyDone)
        return BuddyMood::done;
    const QDateTime last = lastActivity();
    // Quiet time puts Buddy to sleep even right after activity. Without a known activity time the
    // mood stays idle, and at exactly 1200 s it is still idle.
    if (isQuietTime || (last.isValid() && last.msecsTo(now) > sleepAfterSeconds * 1000))
        return BuddyMood::sleeping;
    return BuddyMood::idle;
}

} // namespace pellandrine
