#include "NormalizedPoint.h"

namespace pellandrine {

namespace {

// Not std::clamp: a value that is neither at or below 0 nor above 1 passes unchanged.
double normalizedPointClamp(double value)
{
    if (value <= 0)
        return 0;
    if (value > 1)
        return 1;
    return value;
}

} // namespace

NormalizedPoint::NormalizedPoint(double x, double y)
    : x(normalizedPointClamp(x))
    , y(normalizedPointClamp(y))
{
}

NormalizedPoint NormalizedPoint::inArea(QPointF location, QSizeF size)
{
    return { size.width() > 0 ? location.x() / size.width() : 0, size.height() > 0 ? location.y() / size.height() : 0 };
}

NormalizedPoint NormalizedPoint::unclamped(double x, double y)
{
    NormalizedPoint point;
    point.x = x;
    point.y = y;
    return point;
}

} // namespace pellandrine
