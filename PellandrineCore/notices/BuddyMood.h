#pragma once

#include <optional>

namespace pellandrine {

// Buddy's eight moods. The raw value is what the character's animation reads as its "status"
// number, so the numbers are fixed.
enum class BuddyMood {
    idle = 0,
    working = 1,
    needsInput = 2,
    done = 3,
    thinking = 4,
    sleeping = 5,
    error = 6,
    listening = 7
};

// None for a raw value outside 0...7.
[[nodiscard]] std::optional<BuddyMood> buddyMoodFromRawValue(int raw);

} // namespace pellandrine
