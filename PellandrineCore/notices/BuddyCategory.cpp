/*
 * Maps each notice category to a key and to its settings text, and turns a key back into a
 * category by comparing it with the key of each listed category.
 */
#include "BuddyCategory.h"

namespace pellandrine {

QString rawValue(BuddyCategory category)
{
    switch (category) {
    case BuddyCategory::agents: return QStringLiteral("agents");
    case BuddyCategory::meetings: return QStringLiteral("meetings");
    case BuddyCategory::limits: return QStringLiteral("limits");
    case BuddyCategory::system: return QStringLiteral("system");
    case BuddyCategory::health: return QStringLiteral("health");
    }
    // Reached only for a value outside the enumerators, such as a cast integer, and gives a null
    // string. With no default label, the compiler can warn when a new category lacks a case.
    return {};
}

QString title(BuddyCategory category)
{
    switch (category) {
    case BuddyCategory::agents: return QStringLiteral("Agents");
    case BuddyCategory::meetings: return QStringLiteral("Meetings");
    case BuddyCategory::limits: return QStringLiteral("Limits");
    case BuddyCategory::system: return QStringLiteral("Battery & disk");
    case BuddyCategory::health: return QStringLiteral("Health");
    }
    return {};
}

std::optional<BuddyCategory> buddyCategoryFromRawValue(const QString& raw)
{
    // Going through rawValue keeps both directions in step, but a category left out of
    // allBuddyCategories would not be found here.
    for (const auto category : allBuddyCategories)
        if (raw == rawValue(category))
            return category;
    return std::nullopt;
}

} // namespace pellandrine
