#pragma once

#include <QtCore/QtGlobal>

#include <optional>

namespace pellandrine {

// How urgent a notice is; ordered by raw value, so `<` compares urgency.
enum class BuddyPriority : int { info = 0, important = 1, urgent = 2 };

[[nodiscard]] constexpr int rawValue(BuddyPriority priority)
{
    return static_cast<int>(priority);
}
// 0, 1 or 2; any other integer is no priority.
[[nodiscard]] std::optional<BuddyPriority> buddyPriorityFromRawValue(qint64 raw);

} // namespace pellandrine
