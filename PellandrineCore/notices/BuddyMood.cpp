/*
 * Turns an integer into a mood after a range check, giving none for a number that no mood has.
 */
#include "BuddyMood.h"

namespace pellandrine {

std::optional<BuddyMood> buddyMoodFromRawValue(int raw)
{
    // The check relies on the moods being numbered without gaps from idle to listening; a mood
    // added after listening needs the upper bound moved.
    if (raw < int(BuddyMood::idle) || raw > int(BuddyMood::listening))
        return std::nullopt;
    return BuddyMood(raw);
}

} // namespace pellandrine
