#pragma once

#include "BuddyCategory.h"
#include "BuddyLevel.h"
#include "QuietHours.h"

#include <QtCore/QSet>

#include <optional>

namespace pellandrine {

class BuddyNotice;

// The user's choices about how much Buddy speaks, built from the settings whenever it is needed.
struct BuddyPolicy {
    BuddyLevel level = BuddyLevel::all;
    QSet<BuddyCategory> categories;
    // Absent when quiet hours are switched off, which differs from hours that never apply.
    std::optional<QuietHours> quietHours;
    bool onlyUnfocusedAgents = true;

    // Whether the level and the chosen categories let a notice of this rule through at all; the
    // quiet hours are the engine's to apply. At level important, the rules of info priority
    // never pass.
    [[nodiscard]] bool allows(const BuddyNotice& notice) const;

    bool operator==(const BuddyPolicy&) const = default;
};

} // namespace pellandrine
