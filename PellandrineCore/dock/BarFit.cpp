#include "BarFit.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

int BarFit::lines(double naturalLength, double maxLength)
{
    const double length = naturalLength + 2 * padding;
    if (std::isnan(maxLength) || !(maxLength > 0) || !(length > 0))
        return 1;
    const double atFloor = length * minimumScale;
    if (atFloor <= maxLength)
        return 1;
    // Bounded by the entries a line can hold at least: far more lines than any screen shows.
    return int(std::min(std::ceil(atFloor / maxLength), 100'000.0));
}

double BarFit::scale(double naturalLength, double maxLength, int lines)
{
    const double length = naturalLength + 2 * padding;
    if (std::isnan(maxLength) || maxLength >= length || !(length > 0))
        return 1;
    // Wrapped lines are as long as the entries made them, a little past the floor's length where
    // they do not split evenly: drawn as small as the longest needs.
    if (lines > 1 && maxLength > 0)
        return maxLength / length;
    return std::max(maxLength / length, minimumScale);
}

QRectF BarFit::displayedFrame(const QRectF& frame, double scale)
{
    // Scaling about an anchor A maps a bar point p to A + s (p - A), and the bar's own corner to
    // A (1 - s); relative to that corner the point is simply s p, whatever A is.
    return { (frame.x() + padding) * scale - padding, (frame.y() + padding) * scale - padding,
        frame.width() * scale, frame.height() * scale };
}

} // namespace pellandrine
