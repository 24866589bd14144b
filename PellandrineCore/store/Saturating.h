#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// Whole numbers from figures that files and settings supply (a hand-edited "clipboardLimit", token
// counts, run lengths): a double that is not finite or lies beyond the 64-bit range has no integer
// in C++ (the cast is undefined), so every reader of stored numbers converts through here.
namespace Saturating {

// `value` truncated toward zero; held at the nearest 64-bit limit beyond the range; `fallback`
// (the reader's default) when it is not finite, since NaN and the infinities name no number.
[[nodiscard]] qint64 toInt64(double value, qint64 fallback = 0) noexcept;

} // namespace Saturating

} // namespace pellandrine
