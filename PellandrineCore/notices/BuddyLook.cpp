#include "BuddyLook.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

namespace BuddyLookMath {

// A float-sized margin so that a move of exactly the threshold, which arrives as a difference of
// two doubles, counts as not more than it.
constexpr double margin = 1e-9;

} // namespace BuddyLookMath

std::optional<BuddyLook> BuddyLook::toward(QPointF pointer, const QRectF& tile)
{
    const QPointF centre = tile.center();
    if (!std::isfinite(pointer.x()) || !std::isfinite(pointer.y()) || !std::isfinite(centre.x())
        || !std::isfinite(centre.y()))
        return std::nullopt;
    // Desktop y grows downwards; the look's y grows upwards.
    return BuddyLook{std::clamp((pointer.x() - centre.x()) / xScale, -1.0, 1.0),
                     std::clamp((centre.y() - pointer.y()) / yScale, -1.0, 1.0)};
}

bool BuddyLook::movedFrom(const BuddyLook& previous) const
{
    return std::abs(x - previous.x) > threshold + BuddyLookMath::margin
        || std::abs(y - previous.y) > threshold + BuddyLookMath::margin;
}

bool BuddyLook::isNear() const
{
    return std::abs(x) < 1 && std::abs(y) < 1;
}

} // namespace pellandrine
