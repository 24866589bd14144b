#pragma once

#include <QtCore/QRectF>

namespace pellandrine {

// How the bar fits the screen: a bar longer than the screen allows is drawn smaller, about its edge
// anchor, down to 60 % and no further; what is still too long at that floor is cut at the limit.
class BarFit {
public:
    // Between the bar's background and its row (or column) of entries, on every side.
    static constexpr double padding = 8;
    static constexpr double minimumScale = 0.6;

    // The factor for entries `naturalLength` long in total (without padding) under the limit
    // `maxLength`: 1 when the padded bar fits or has no length, else the limit over the padded
    // length, but never below the floor. A limit that is not a number counts as no limit.
    [[nodiscard]] static double scale(double naturalLength, double maxLength);

    // How long the bar is before its scale, padding included: the padded length, cut where even at
    // the floor it would pass the limit, so the bar as drawn is never longer than the limit (the
    // entries past the cut are not shown).
    [[nodiscard]] static double drawnLength(double naturalLength, double maxLength);

    // Where an entry laid out at `frame` (in the coordinates of the row of entries, whose origin is
    // 8 points inside the bar) is drawn once the bar is scaled by `scale` about any point: in the same
    // kind of coordinates of the drawn bar, whose origin is again 8 points inside it. So the visible
    // bar's corner plus 8 plus this frame is where the tile is on screen, scaled or not.
    [[nodiscard]] static QRectF displayedFrame(const QRectF& frame, double scale);
};

} // namespace pellandrine
