/*
 * Converts notice levels to a key and to settings text, and finds the level for a key by searching
 * the listed levels.
 */
#include "BuddyLevel.h"

namespace pellandrine {

QString rawValue(BuddyLevel level)
{
    switch (level) {
    case BuddyLevel::all: return QStringLiteral("all");
    case BuddyLevel::important: return QStringLiteral("important");
    case BuddyLevel::off: return QStringLiteral("off");
    }
    return {};
}

QString title(BuddyLevel level)
{
    switch (level) {
    case BuddyLevel::all: return QStringLiteral("All");
    case BuddyLevel::important: return QStringLiteral("Important only");
    case BuddyLevel::off: return QStringLiteral("Off");
    }
    return {};
}

std::optional<BuddyLevel> buddyLevelFromRawValue(const QString& raw)
{
    // An unknown or empty key matches no level and gives none, so the caller has to choose the
    // fallback.
    for (const auto level : allBuddyLevels)
        if (raw == rawValue(level))
            return level;
    return std::nullopt;
}

} // namespace pellandrine
