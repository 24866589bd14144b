#include "BarFit.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

double BarFit::scale(double naturalLength, double maxLength)
{
    const double length = naturalLength + 2 * padding;
    if (std::isnan(maxLength) || maxLength >= length || !(length > 0))
        return 1;
    return std::max(maxLength / length, minimumScale);
}

double BarFit::drawnLength(double naturalLength, double maxLength)
{
    const double length = naturalLength + 2 * padding;
    if (std::isnan(maxLength) || !(length > 0))
        return length;
    return std::min(length, std::max(maxLength, 0.0) / scale(naturalLength, maxLength));
}

QRectF BarFit::displayedFrame(const QRectF& frame, double scale)
{
    // Scaling about an anchor A maps a bar point p to A + s (p - A), and the bar's own corner to
    // A (1 - s); relative to that corner the point is simply s p, whatever A is.
    return { (frame.x() + padding) * scale - padding, (frame.y() + padding) * scale - padding,
        frame.width() * scale, frame.height() * scale };
}

} // namespace pellandrine
