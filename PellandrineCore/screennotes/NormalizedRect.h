#pragma once

#include "NormalizedPoint.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace pellandrine {

// A rectangle on a capture: its top-left corner and size as fractions of the capture's width and
// height.
struct NormalizedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The rectangle two corners span, given in any order; not clamped (the points already are).
    [[nodiscard]] static NormalizedRect spanning(const NormalizedPoint& from, const NormalizedPoint& to);

    // The rectangle inside an area of `size`.
    [[nodiscard]] QRectF rect(QSizeF size) const
    {
        return { x * size.width(), y * size.height(), width * size.width(), height * size.height() };
    }

    friend bool operator==(const NormalizedRect&, const NormalizedRect&) = default;
};

} // namespace pellandrine
