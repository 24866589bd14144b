#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// The graphics processor's load from the kernel's DRM drivers.
namespace GpuLoad {

// The busiest card's fraction 0…1 from the texts of /sys/class/drm/card*/device/gpu_busy_percent
// (a whole percentage each; above 100 counts as 100). A text that is not a number adds nothing;
// nothing when no text was a number (no driver that reports its load: the tile says so).
[[nodiscard]] std::optional<double> busiest(const QList<QByteArray>& busyPercentTexts);

} // namespace GpuLoad

} // namespace pellandrine
