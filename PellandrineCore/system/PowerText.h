#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The power tile's texts.
namespace PowerText {

// "2:05" for 125 minutes: whole hours, then the minutes in two digits.
[[nodiscard]] QString duration(int minutes);
// On the adapter: "Fully charged", "Not charging", "Calculating…" or "Full in 1:05"; on battery:
// "Calculating…" or "3:25 left".
[[nodiscard]] QString status(std::optional<int> minutesToEmpty, std::optional<int> minutesToFull, bool isCharging,
                             bool isOnAdapter, bool isCharged);

} // namespace PowerText

} // namespace pellandrine
