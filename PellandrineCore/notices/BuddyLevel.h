#pragma once

#include <QtCore/QString>

#include <array>
#include <optional>

namespace pellandrine {

// How much Buddy speaks.
enum class BuddyLevel { all, important, off };

inline constexpr std::array<BuddyLevel, 3> allBuddyLevels{BuddyLevel::all, BuddyLevel::important, BuddyLevel::off};

[[nodiscard]] QString rawValue(BuddyLevel level);
// The text the Buddy settings offer.
[[nodiscard]] QString title(BuddyLevel level);
// Exact, case-sensitive match of a raw value.
[[nodiscard]] std::optional<BuddyLevel> buddyLevelFromRawValue(const QString& raw);

} // namespace pellandrine
