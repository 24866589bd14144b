#pragma once

#include "DiskItem.h"
#include "SunburstColor.h"

namespace pellandrine {

// One laid-out sector of the size chart: its item, its span as fractions of a full turn (0 at
// twelve o'clock, growing clockwise, 0 <= start < end <= 1), its ring (0 to 3) and its colour.
struct SunburstArc {
    DiskItemPtr item;
    double start = 0;
    double end = 0;
    int ring = 0;
    SunburstColor color = SunburstColor::blue;
};

} // namespace pellandrine
