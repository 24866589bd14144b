#pragma once

#include <QtCore/QRectF>

namespace pellandrine {

// How the bar fits the screen: a bar longer than the screen allows is drawn smaller, about its edge
// anchor, down to 60 %; one still too long at that floor wraps its entries into as many lines as
// it needs, and the lines are drawn as small as makes the longest fit. No entry is ever cut off.
class BarFit {
public:
    // Between the bar's background and its rows (or columns) of entries, on every side.
    static constexpr double padding = 8;
    static constexpr double minimumScale = 0.6;

    // How many lines the entries take: 1 when `naturalLength` (the entries in one line, without
    // padding) padded fits under the limit `maxLength` at the floor scale, else the fewest lines
    // that each would. A limit that is not a number or not positive, or no length, gives 1.
    [[nodiscard]] static int lines(double naturalLength, double maxLength);

    // The factor for entries `naturalLength` long in their longest line (without padding) under the
    // limit `maxLength`: 1 when the padded bar fits or has no length, else the limit over the padded
    // length, never below the floor while the entries are one line (they fit at the floor then).
    // A limit that is not a number counts as no limit.
    [[nodiscard]] static double scale(double naturalLength, double maxLength, int lines = 1);

    // Where an entry laid out at `frame` (in the coordinates of the row of entries, whose origin is
    // 8 points inside the bar) is drawn once the bar is scaled by `scale` about any point: in the same
    // kind of coordinates of the drawn bar, whose origin is again 8 points inside it. So the visible
    // bar's corner plus 8 plus this frame is where the tile is on screen, scaled or not.
    [[nodiscard]] static QRectF displayedFrame(const QRectF& frame, double scale);
};

} // namespace pellandrine
