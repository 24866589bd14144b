/*
 * Decides which notice holds the bubble and keeps the others in a short sorted list. push tries to
 * merge first, then to fill an empty bubble, then to displace a less urgent notice, and otherwise
 * lets the new one wait. pop clears out old notices before it takes the next.
 */
#include "BuddyBubbleQueue.h"

#include <PellandrineCore/time/SecondsBetween.h>

#include <cmath>

namespace pellandrine {

namespace BuddyBubbleQueueRules {

// Two notices without a session do not merge. Dates 30 s apart still do, 31 s do not.
bool belongTogether(const BuddyNotice& a, const BuddyNotice& b)
{
    return a.sessionID() && b.sessionID() && *a.sessionID() == *b.sessionID()
        && std::abs(secondsBetween(a.date(), b.date())) <= BuddyBubbleQueue::mergeWindow;
}

} // namespace BuddyBubbleQueueRules

bool BuddyBubbleQueue::push(const BuddyNotice& notice)
{
    using BuddyBubbleQueueRules::belongTogether;
    if (m_current && belongTogether(*m_current, notice)) {
        m_current = m_current->merged(notice);
        return true;
    }
    for (BuddyNotice& waiting : m_pending) {
        // Merging may change the notice's place, so the list is sorted again. The loop must end
        // here, as sorting reorders the list it walks. The bubble itself is unchanged, hence
        // false.
        if (belongTogether(waiting, notice)) {
            waiting = waiting.merged(notice);
            sortAndCap();
            return false;
        }
    }
    if (!m_current) {
        m_current = notice;
        return true;
    }
    // Equal priority is not enough: the current notice then keeps the bubble.
    if (notice.priority() > m_current->priority()) {
        // The notice that lost the bubble is shown again first among its equals.
        m_pending.prepend(*m_current);
        m_current = notice;
        sortAndCap();
        return true;
    }
    m_pending.append(notice);
    sortAndCap();
    return false;
}

std::optional<BuddyNotice> BuddyBubbleQueue::pop(const QDateTime& now)
{
    // A notice exactly 300 s old stays, while one that expires at this very moment goes.
    m_pending.removeIf([&](const BuddyNotice& waiting) {
        return secondsBetween(waiting.date(), now) > staleAfter || (waiting.expiresAt() && *waiting.expiresAt() <= now);
    });
    if (m_pending.isEmpty()) {
        m_current.reset();
        return std::nullopt;
    }
    m_current = m_pending.takeFirst();
    return m_current;
}

bool BuddyBubbleQueue::revise(const QString& id, const std::optional<BuddyNotice>& replacement)
{
    if (replacement) {
        for (BuddyNotice& waiting : m_pending)
            if (waiting.id() == id)
                waiting = *replacement;
        // The replacement may have another priority, so the waiting notices are put in order
        // again.
        sortAndCap();
    } else {
        m_pending.removeIf([&](const BuddyNotice& waiting) { return waiting.id() == id; });
    }
    if (!m_current || m_current->id() != id)
        return false;
    if (replacement)
        m_current = *replacement;
    else
        m_current.reset();
    return true;
}

void BuddyBubbleQueue::clear()
{
    m_current.reset();
    m_pending.clear();
}

void BuddyBubbleQueue::sortAndCap()
{
    BuddyNotice::sortInQueueOrder(m_pending);
    // Sorting comes first, so that what falls off the end is the last in queue order.
    while (m_pending.size() > mostPending)
        m_pending.removeLast();
}

} // namespace pellandrine
