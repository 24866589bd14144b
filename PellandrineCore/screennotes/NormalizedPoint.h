#pragma once

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

namespace pellandrine {

// A spot on a capture as fractions of its width and height, from the top-left corner (y down), so
// the same note lands on the same spot of the picture at any size it is drawn.
struct NormalizedPoint {
    double x = 0;
    double y = 0;

    NormalizedPoint() = default;
    // Each fraction clamped into 0...1: at or below 0 gives 0, above 1 gives 1.
    NormalizedPoint(double x, double y);
    // The spot `location` marks inside an area of `size`; an area without width (or height) gives 0
    // on that axis, and a location outside the area lands on its nearest edge.
    [[nodiscard]] static NormalizedPoint inArea(QPointF location, QSizeF size);
    // An unclamped point, as an edit that moves a pin stores it.
    [[nodiscard]] static NormalizedPoint unclamped(double x, double y);

    // The location inside an area of `size`.
    [[nodiscard]] QPointF point(QSizeF size) const { return { x * size.width(), y * size.height() }; }

    friend bool operator==(const NormalizedPoint&, const NormalizedPoint&) = default;
};

} // namespace pellandrine
