#pragma once

namespace pellandrine {

// What lies under a point of the chart's area: nothing, the central hole, or the arc at `arc`
// (an index into the laid-out list).
struct SunburstHit {
    enum class Kind { none, hole, arc };
    Kind kind = Kind::none;
    int arc = -1;

    friend bool operator==(const SunburstHit&, const SunburstHit&) = default;
};

} // namespace pellandrine
