/*
 * Maps weather codes to symbol names and animation numbers, and formats temperatures for display.
 * The two mappings are separate chains of tests over the same codes, so a change to one group
 * usually needs a look at the other. The temperature texts share wholeDegrees() and show a dash
 * where there is no usable number.
 */
#include "WeatherSymbol.h"

#include <cmath>

namespace pellandrine {

namespace {

bool within(int code, int first, int last)
{
    return code >= first && code <= last;
}

QString wholeDegrees(double temperature)
{
    // std::round takes halves away from zero; adding 0.0 turns -0 into 0.
    const double rounded = std::round(temperature) + 0.0;
    // Checked before the cast, which is undefined for NaN, infinity or values too large for
    // qint64.
    if (!std::isfinite(rounded) || std::abs(rounded) > 1e9)
        return QStringLiteral("—");
    return QString::number(static_cast<qint64>(rounded));
}

} // namespace

QString WeatherSymbol::symbol(std::optional<int> code)
{
    if (!code)
        return QStringLiteral("cloud.sun");
    const int c = *code;
    if (c == 0)
        return QStringLiteral("sun.max.fill");
    if (c == 1 || c == 2)
        return QStringLiteral("cloud.sun.fill");
    if (c == 3)
        return QStringLiteral("cloud.fill");
    if (c == 45 || c == 48)
        return QStringLiteral("cloud.fog.fill");
    if (within(c, 51, 57))
        return QStringLiteral("cloud.drizzle.fill");
    if (within(c, 61, 67) || within(c, 80, 82))
        return QStringLiteral("cloud.rain.fill");
    if (within(c, 71, 77) || c == 85 || c == 86)
        return QStringLiteral("cloud.snow.fill");
    if (within(c, 95, 99))
        return QStringLiteral("cloud.bolt.rain.fill");
    // A code outside the groups above, such as 4, looks the same as no code at all.
    return QStringLiteral("cloud.sun");
}

// The numbers are identifiers, not a scale. Unlike in symbol(), a missing code and an unlisted one
// differ here: the first gives 0, the second 1.
int WeatherSymbol::animationKind(std::optional<int> code)
{
    if (!code)
        return 0;
    const int c = *code;
    if (c == 0)
        return 0;
    if (c == 1 || c == 2)
        return 1;
    if (c == 3)
        return 2;
    if (c == 45 || c == 48)
        return 6;
    // One range covers the codes that symbol() splits into drizzle and rain.
    if (within(c, 51, 67) || within(c, 80, 82))
        return 3;
    if (within(c, 71, 77) || c == 85 || c == 86)
        return 4;
    if (within(c, 95, 99))
        return 5;
    return 1;
}

QString WeatherSymbol::degreesText(std::optional<double> temperature)
{
    if (!temperature)
        return QStringLiteral("—");
    const QString number = wholeDegrees(*temperature);
    // The dash stands alone, without a degree sign.
    return number == QStringLiteral("—") ? number : number + QStringLiteral("°");
}

QString WeatherSymbol::highLowText(std::optional<double> high, std::optional<double> low)
{
    // Both values or nothing: with one missing the text is empty. 21.6 and 12.5 give "H 22°  L
    // 13°".
    if (!high || !low)
        return {};
    return QStringLiteral("H ") + degreesText(high) + QStringLiteral("  L ") + degreesText(low);
}

} // namespace pellandrine
