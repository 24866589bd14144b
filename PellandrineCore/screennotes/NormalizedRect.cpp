/*
 * Spans a rectangle between two corners: (0.8, 0.2) and (0.3, 0.6) give left 0.3, top 0.2, width
 * 0.5, height 0.4.
 */
#include "NormalizedRect.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

NormalizedRect NormalizedRect::spanning(const NormalizedPoint& from, const NormalizedPoint& to)
{
    return { std::min(from.x, to.x), std::min(from.y, to.y), std::abs(from.x - to.x), std::abs(from.y - to.y) };
}

} // namespace pellandrine
