#pragma once

#include "BuddyNotice.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// Which notice Buddy's speech bubble shows and which wait for it. Notices about one agent session
// close together in time merge into one bubble, a more urgent notice takes the bubble, at most
// five wait, and waiting notices that are old or out of date are dropped when the bubble moves on.
class BuddyBubbleQueue {
public:
    // Notices of one session at most this many seconds apart, either way, merge.
    static constexpr double mergeWindow = 30;
    // A waiting notice older than this at a pop is dropped.
    static constexpr double staleAfter = 300;
    static constexpr qsizetype mostPending = 5;

    // Adds a notice; true when the caller should show the current notice now (it is new, or it
    // changed).
    [[nodiscard]] bool push(const BuddyNotice& notice);
    // Moves on to the next waiting notice that is still worth showing and returns it; none, and no
    // current notice, when nothing is left.
    std::optional<BuddyNotice> pop(const QDateTime& now);
    // Puts `replacement` in place of the notice `id`, in the bubble or waiting, or takes that
    // notice away without one (the bubble is then empty until the next pop). True when it was the
    // current notice.
    bool revise(const QString& id, const std::optional<BuddyNotice>& replacement);
    // Forgets the current notice and everything waiting.
    void clear();
    // Sorts the waiting notices, most urgent first and otherwise in their order, and keeps five.
    void sortAndCap();

    // The notice in the bubble, or about to be shown in it.
    [[nodiscard]] const std::optional<BuddyNotice>& current() const { return m_current; }
    [[nodiscard]] const QList<BuddyNotice>& pending() const { return m_pending; }

private:
    std::optional<BuddyNotice> m_current;
    QList<BuddyNotice> m_pending;
};

} // namespace pellandrine
