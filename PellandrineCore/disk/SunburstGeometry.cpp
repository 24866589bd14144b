/*
 * Derives the chart's measures from an offered area, with negative sides taken as zero; an area of
 * 200 by 300 gives side 200, radius 100, hole 30 and rings 17.5 wide.
 */
#include "SunburstGeometry.h"

#include <algorithm>

namespace pellandrine {

SunburstGeometry SunburstGeometry::of(double width, double height)
{
    SunburstGeometry geometry;
    geometry.width = std::max(0.0, width);
    geometry.height = std::max(0.0, height);
    geometry.side = std::min(geometry.width, geometry.height);
    geometry.radius = geometry.side * 0.5;
    geometry.holeRadius = geometry.radius * 0.3;
    geometry.ringWidth = (geometry.radius - geometry.holeRadius) * 0.25;
    return geometry;
}

} // namespace pellandrine
