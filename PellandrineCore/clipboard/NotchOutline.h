#pragma once

#include <QtCore/QSizeF>

#include <algorithm>

namespace pellandrine {

// The clipboard shelf's outline: as wide as its rectangle along the top edge, curving outwards at
// each top corner by `flare` into walls `flare` further in, with rounded bottom corners. This gives
// the flare and radius that fit a rectangle, so a small rectangle never gets a negative corner.
struct NotchOutline {
    double flare = 0;
    double bottomRadius = 0;

    [[nodiscard]] static NotchOutline fit(QSizeF size, double flare, double bottomRadius)
    {
        const double f = std::min(size.width() * 0.25, flare);
        double r = std::min((size.width() - 2 * f) * 0.5, bottomRadius);
        r = std::min(r, size.height() - f);
        return { f, std::max(r, 0.0) };
    }

    bool operator==(const NotchOutline&) const = default;
};

} // namespace pellandrine
