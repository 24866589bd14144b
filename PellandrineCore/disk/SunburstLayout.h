#pragma once

#include "DiskItem.h"
#include "SunburstArc.h"
#include "SunburstColor.h"
#include "SunburstGeometry.h"
#include "SunburstHit.h"

#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

namespace pellandrine {

// The size chart's rules: which items get an arc, where, in which colour and how opaque, which arc
// is emphasised and what lies under the pointer. Pure functions over a finished tree.
namespace SunburstLayout {

// An arc narrower than this share of the whole turn is not drawn, and nothing below it is visited;
// it keeps its angle, so its neighbours do not move into its place.
inline constexpr double minimumSweep = 0.004;
inline constexpr int ringCount = 4;
// Two arcs count as nested with this much rounding allowed.
inline constexpr double containmentTolerance = 1e-9;

// The arcs of `root`'s children and three generations below, in depth-first order (each arc
// followed by its descendants', then by its next sibling). Empty for a missing root, a root below
// one byte or without children.
[[nodiscard]] std::vector<SunburstArc> arcs(const DiskItemPtr& root);

// Entry `position` modulo 8 of the palette; gray for a "Smaller items" node whatever its position.
[[nodiscard]] SunburstColor tint(qsizetype position, DiskItem::Kind kind);

// The fill opacity of an arc: by ring (0.95, 0.72, 0.52, 0.38), times 0.7 for a file.
[[nodiscard]] double fillOpacity(int ring, DiskItem::Kind kind);

// The first arc whose item has `id`; none for no id or an item without an arc.
[[nodiscard]] std::optional<int> emphasised(const std::vector<SunburstArc>& arcs, const std::optional<QString>& id);

// Whether `arc` lies inside `outer`: on a deeper ring and within its span (with the tolerance).
[[nodiscard]] bool isInside(const SunburstArc& arc, const SunburstArc& outer);

// The opacity of the whole arc `index`: 1 with nothing emphasised, for the emphasised arc and for
// the arcs inside it; 0.4 for every other arc.
[[nodiscard]] double emphasisOpacity(const std::vector<SunburstArc>& arcs, int index, std::optional<int> emphasised);

// The drawn start and end angles in radians, in y-down view coordinates (-pi/2 is twelve
// o'clock): the span less an inset on each side of the smaller of a tenth of the sweep and 0.004
// radians, so neighbours stay apart and a thin arc keeps 80 % of its sweep.
[[nodiscard]] std::pair<double, double> drawnAngles(double start, double end);

// What lies at (x, y) in the area's own coordinates: the hole below the hole radius, else the
// first arc of the ring at that distance whose laid-out span holds the angle (the insets and the
// gaps between rings belong to their neighbours), else nothing. An empty area hits nothing.
[[nodiscard]] SunburstHit hitTest(const std::vector<SunburstArc>& arcs, const SunburstGeometry& geometry, double x,
                                  double y);

} // namespace SunburstLayout

} // namespace pellandrine
