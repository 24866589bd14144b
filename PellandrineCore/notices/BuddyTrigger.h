#pragma once

#include <QtCore/QString>

#include <array>
#include <optional>

namespace pellandrine {

// The animations Buddy can play. The raw value is the name of the trigger input of the
// character's animation that plays it.
enum class BuddyTrigger {
    celebrate,
    wave,
    jump,
    spin,
    dance,
    nod,
    shake,
    stretch,
    wink,
    love,
    startle,
    peek,
    sip,
    typing,
    highFive,
    drink,
    sneeze,
    lookAround
};

inline constexpr std::array<BuddyTrigger, 18> allBuddyTriggers { BuddyTrigger::celebrate, BuddyTrigger::wave,
    BuddyTrigger::jump, BuddyTrigger::spin, BuddyTrigger::dance, BuddyTrigger::nod, BuddyTrigger::shake,
    BuddyTrigger::stretch, BuddyTrigger::wink, BuddyTrigger::love, BuddyTrigger::startle, BuddyTrigger::peek,
    BuddyTrigger::sip, BuddyTrigger::typing, BuddyTrigger::highFive, BuddyTrigger::drink, BuddyTrigger::sneeze,
    BuddyTrigger::lookAround };

[[nodiscard]] QString rawValue(BuddyTrigger trigger);
// Exact, case-sensitive match of a raw value.
[[nodiscard]] std::optional<BuddyTrigger> buddyTriggerFromRawValue(const QString& raw);

} // namespace pellandrine
