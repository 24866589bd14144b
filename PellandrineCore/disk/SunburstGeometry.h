#pragma once

namespace pellandrine {

// The chart's measures in an offered area: a square of the smaller side, centred, whose four rings
// fill the space between the hole (30 % of the radius) and the radius.
struct SunburstGeometry {
    double width = 0;
    double height = 0;
    double side = 0;
    double radius = 0;
    double holeRadius = 0;
    double ringWidth = 0;

    [[nodiscard]] static SunburstGeometry of(double width, double height);

    // A point of gap is left on the inner side, around the hole and between rings. `ring` may be
    // fractional while an arc moves between rings.
    [[nodiscard]] double innerRadius(double ring) const { return holeRadius + ringWidth * ring + 1; }
    [[nodiscard]] double outerRadius(double ring) const { return holeRadius + ringWidth * (ring + 1); }
    // Nothing is drawn or hit in an area without width or height.
    [[nodiscard]] bool isEmpty() const { return side <= 0; }
};

} // namespace pellandrine
