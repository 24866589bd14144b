#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// Whole numbers from figures that other tools' files supply (percentages, token counts, run
// lengths): a double that is not finite or lies beyond the 64-bit range has no integer in C++
// (the cast is undefined), so every such conversion goes through here.
namespace Saturating {

// `value` truncated toward zero; held at the 64-bit limits beyond them (infinities included);
// 0 for NaN.
[[nodiscard]] qint64 toInt64(double value) noexcept;

} // namespace Saturating

} // namespace pellandrine
