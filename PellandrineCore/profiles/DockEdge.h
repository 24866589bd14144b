#pragma once

#include <QtCore/QString>

#include <array>

namespace pellandrine {

// The screen edge the bar sits at.
enum class DockEdge { bottom, left, right };

inline constexpr std::array<DockEdge, 3> allDockEdges{DockEdge::bottom, DockEdge::left, DockEdge::right};

[[nodiscard]] QString rawValue(DockEdge edge);
// "left" and "right" give those edges; anything else, including nothing, is the bottom edge.
[[nodiscard]] DockEdge dockEdgeFromRawValue(const QString& raw);

} // namespace pellandrine
