#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine::MoodScale {

// Levels run from 0 (awful) to 4 (great).
inline constexpr int kLevels = 5;

// A stored level as a check-in: only 0 to 4 count; anything else (a hand-edited log) is none.
[[nodiscard]] std::optional<int> checkIn(std::optional<qint64> stored);
// The face and the name of a level of 0 to 4; empty for any other.
[[nodiscard]] QString face(int level);
[[nodiscard]] QString name(int level);

} // namespace pellandrine::MoodScale
