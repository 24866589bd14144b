/*
 * Turns a stored integer back into a priority, giving nullopt for unknown numbers instead of
 * casting them blindly.
 */
#include "BuddyPriority.h"

namespace pellandrine {

std::optional<BuddyPriority> buddyPriorityFromRawValue(qint64 raw)
{
    switch (raw) {
    case 0:
        return BuddyPriority::info;
    case 1:
        return BuddyPriority::important;
    case 2:
        return BuddyPriority::urgent;
    default:
        return std::nullopt;
    }
}

} // namespace pellandrine
