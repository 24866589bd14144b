#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <optional>

namespace pellandrine {

// Where Buddy looks: -1...1 across and up, in screen terms with y growing upwards, scaled so the
// edges of a 840 x 640-point box around the tile are the extremes.
struct BuddyLook {
    static constexpr double xScale = 420;
    static constexpr double yScale = 320;
    // Smaller moves than this are not sent to the animation.
    static constexpr double threshold = 0.01;

    double x = 0;
    double y = 0;

    // The look at `pointer` for a tile drawn at `tile`, both in desktop coordinates (y down).
    // None when either is not a finite place.
    [[nodiscard]] static std::optional<BuddyLook> toward(QPointF pointer, const QRectF& tile);

    // Whether this look moved from `previous` by more than the threshold on either axis.
    [[nodiscard]] bool movedFrom(const BuddyLook& previous) const;
    // Whether the pointer is inside the box around Buddy (not on its edge).
    [[nodiscard]] bool isNear() const;
    // The animation's numbers: "lookX" as it is, "lookY" positive downwards.
    [[nodiscard]] double lookX() const { return x; }
    [[nodiscard]] double lookY() const { return -y; }

    friend bool operator==(const BuddyLook&, const BuddyLook&) = default;
};

} // namespace pellandrine
