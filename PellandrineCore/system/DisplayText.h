#pragma once

#include <QtCore/QString>

namespace pellandrine {

// The display tile's texts.
namespace DisplayText {

// "60 Hz" for 59.94 (nearest whole, halves away from zero); "—" for 0, negative or not a number.
[[nodiscard]] QString refreshRate(double hertz);
// "@2x", "@1.5x", "@1.3x" for 1.25: one decimal, halves away from zero, no trailing zero.
[[nodiscard]] QString scale(double factor);

} // namespace DisplayText

} // namespace pellandrine
