#include "BuddyNoticeEngine.h"

#include <PellandrineCore/time/SecondsBetween.h>

#include <utility>

namespace pellandrine {

BuddyNoticeEngine::BuddyNoticeEngine(std::optional<QString> lastSummaryDay)
    : m_lastSummaryDay(std::move(lastSummaryDay))
{
}

QList<BuddyNotice> BuddyNoticeEngine::step(
    const BuddySignals& snapshot, const BuddyPolicy& policy, const QDateTime& now, const BuddyCalendar& calendar)
{
    const QList<BuddyNotice> found = candidates(snapshot, policy.onlyUnfocusedAgents, now, calendar);
    const bool quiet = policy.quietHours && policy.quietHours->contains(now, calendar.zone);

    QList<BuddyNotice> output;
    // The ids on hold, so that placing a notice is one look-up rather than a scan of the hold.
    QSet<QString> heldIDs;
    for (const BuddyNotice& held : std::as_const(m_held))
        heldIDs.insert(held.id());
    // Where a notice goes once the policy has let it through: urgent ones always out; the rest
    // dropped in quiet hours (not postponed), held while a focus session runs, else out.
    const auto place = [&](const BuddyNotice& notice) {
        if (notice.priority() == BuddyPriority::urgent) {
            output.append(notice);
        } else if (quiet) {
            return;
        } else if (snapshot.isFocusRunning) {
            if (!heldIDs.contains(notice.id())) {
                heldIDs.insert(notice.id());
                m_held.append(notice);
            }
        } else {
            output.append(notice);
        }
    };

    // Two candidates with one id in the same step (a session listed twice) are one notice:
    // the second is never raised beside the first, whatever its rule's cool-down.
    QSet<QString> seenThisStep;
    // The ids standing at this step, built in the same pass; the pass still reads the previous
    // step's set.
    QSet<QString> active;
    for (const BuddyNotice& candidate : found) {
        if (!isOneShot(candidate.rule()))
            active.insert(candidate.id());
        if (m_active.contains(candidate.id()))
            continue;
        if (seenThisStep.contains(candidate.id()))
            continue;
        seenThisStep.insert(candidate.id());
        const auto fired = m_lastFired.constFind(candidate.id());
        if (fired != m_lastFired.cend() && secondsBetween(*fired, now) < cooldown(candidate.rule()))
            continue;
        // Counts as fired from here on, even when the policy or the quiet hours drop it.
        m_lastFired.insert(candidate.id(), now);
        if (!policy.allows(candidate))
            continue;
        place(candidate);
    }

    m_active = std::move(active);

    const auto stillStands = [&](const BuddyNotice& notice) {
        const bool standing = isOneShot(notice.rule()) || m_active.contains(notice.id());
        const bool current = !notice.expiresAt() || *notice.expiresAt() > now;
        return standing && current;
    };

    for (auto entry = m_snoozed.begin(); entry != m_snoozed.end();) {
        if (entry->second.until > now) {
            ++entry;
            continue;
        }
        const BuddyNotice notice = entry->second.notice;
        entry = m_snoozed.erase(entry);
        if (stillStands(notice) && policy.allows(notice))
            place(notice);
    }

    if (!snapshot.isFocusRunning && !m_held.isEmpty()) {
        for (const BuddyNotice& notice : std::as_const(m_held))
            if (stillStands(notice))
                output.append(notice);
        m_held.clear();
    }

    m_lastFired.removeIf([&](const QHash<QString, QDateTime>::iterator& entry) {
        return secondsBetween(entry.value(), now) >= firingMemory;
    });

    // Urgent first; among equals the order they were placed in, as in the bubble's queue.
    BuddyNotice::sortInQueueOrder(output);
    return output;
}

void BuddyNoticeEngine::snooze(const BuddyNotice& notice, int minutes, const QDateTime& now)
{
    const QDateTime until = now.addSecs(static_cast<qint64>(minutes) * 60);
    m_snoozed.insert_or_assign(notice.id(), Snoozed { notice, until });
}

} // namespace pellandrine
