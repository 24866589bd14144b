#pragma once

#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// How the processor, memory and disk tiles read the monitor's values.
namespace SystemFigures {

// A fraction as a whole percentage, cut towards zero (0.999 reads 99); not a number reads 0.
[[nodiscard]] int percent(double fraction);
// A gauge turns red above 85 %.
[[nodiscard]] bool isGaugeHigh(double fraction);
// Memory in use over the total; 0 while the total is unknown.
[[nodiscard]] double memoryFraction(quint64 usedBytes, quint64 totalBytes);
// The used share of a disk; 0 while its size is unknown.
[[nodiscard]] double diskUsedFraction(qint64 freeBytes, qint64 totalBytes);
// A disk more than 90 % full is shown in red.
[[nodiscard]] bool isDiskNearlyFull(double usedFraction);

} // namespace SystemFigures

} // namespace pellandrine
