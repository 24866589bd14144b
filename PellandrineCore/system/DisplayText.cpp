#include "DisplayText.h"

#include <cmath>

namespace pellandrine::DisplayText {

QString refreshRate(double hertz)
{
    if (!(hertz > 0) || !std::isfinite(hertz))
        return QStringLiteral("—");
    return QString::number(static_cast<long long>(std::round(hertz))) + QStringLiteral(" Hz");
}

QString scale(double factor)
{
    // Rounded in tenths first, so 1.25 goes to 1.3 and not to the binary neighbour printf picks.
    const double tenths = std::round(factor * 10) / 10;
    return QStringLiteral("@") + QString::asprintf("%g", tenths) + QStringLiteral("x");
}

} // namespace pellandrine::DisplayText
