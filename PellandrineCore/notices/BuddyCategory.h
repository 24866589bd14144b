#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace pellandrine {

// The groups of notices the user can switch on and off.
enum class BuddyCategory { agents, meetings, limits, system, health };

inline constexpr std::array<BuddyCategory, 5> allBuddyCategories{
    BuddyCategory::agents, BuddyCategory::meetings, BuddyCategory::limits, BuddyCategory::system,
    BuddyCategory::health};

[[nodiscard]] QString rawValue(BuddyCategory category);
// The text the Buddy settings list shows.
[[nodiscard]] QString title(BuddyCategory category);
// Exact, case-sensitive match of a raw value.
[[nodiscard]] std::optional<BuddyCategory> buddyCategoryFromRawValue(const QString& raw);

inline size_t qHash(BuddyCategory category, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(category), seed);
}

} // namespace pellandrine
