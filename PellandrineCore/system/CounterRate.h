#pragma once

#include <QtCore/QtGlobal>

#include <optional>

namespace pellandrine {

// The rate of a counter that only grows.
namespace CounterRate {

// (current − previous) / seconds; nothing when the counter went back (a device was removed or
// reset) or the interval is 0, negative or not a number.
[[nodiscard]] std::optional<double> rate(quint64 previous, quint64 current, double seconds);

} // namespace CounterRate

} // namespace pellandrine
