/*
 * Formats the display sample's fields for the tile, leaving the rounding of scale and refresh rate
 * to DisplayText.
 */
#include "DisplayInfo.h"

#include "DisplayText.h"

namespace pellandrine {

QString DisplayInfo::title() const
{
    if (count < 2)
        return name;
    // `count` includes the named display, so 3 gives " · +2"; below 2 the name stands alone.
    return name + QStringLiteral(" · +") + QString::number(count - 1);
}

QString DisplayInfo::pointSize() const
{
    return QString::number(pointWidth) + QStringLiteral(" × ") + QString::number(pointHeight);
}

QString DisplayInfo::scaleText() const
{
    return DisplayText::scale(scale);
}

QString DisplayInfo::caption() const
{
    return DisplayText::refreshRate(hertz) + QStringLiteral(" · ") + QString::number(pixelWidth) + QStringLiteral(" × ")
        + QString::number(pixelHeight) + QStringLiteral(" pixels");
}

} // namespace pellandrine
