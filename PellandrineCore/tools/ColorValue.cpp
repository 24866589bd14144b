/*
 * Turns colour text into three 0 to 255 channels and writes the channels back as hex, rgb or hsl
 * text. Parsing trims and lowercases first, then picks a reader by the leading characters: hex
 * goes to the application's hex reader, while function notation is cut into a list of numbers that
 * the rgb or hsl converter checks for count and range. Any refusal travels up as an empty
 * optional. The writers work from the integer channels alone, so hsl text that is parsed and
 * written again may differ slightly through rounding.
 */
#include "ColorValue.h"

#include "DecimalNumber.h"

#include <PellandrineCore/profiles/HexColor.h>

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace pellandrine {

namespace {

struct ColorArgument {
    double value = 0;
    bool isPercent = false;
};

// The numbers between the first "(" and the final ")" of `name(...)`, split at ",", " " and "/",
// with "%" and "deg" dropped. Nothing when the text is not that function or a piece is no number.
std::optional<QList<ColorArgument>> colorArguments(const QString& text, QLatin1String name)
{
    // Only the start of the name is compared, so "rgba(" and "hsla(" pass as well.
    if (!text.startsWith(name) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0 || open >= text.size() - 1)
        return std::nullopt;
    const QString inside = text.mid(open + 1, text.size() - open - 2);
    QList<ColorArgument> numbers;
    QString piece;
    const auto finishPiece = [&]() {
        // Two separators in a row leave an empty piece, which counts as success without adding a
        // number; so "255, 170, 0" yields three numbers, not five.
        if (piece.isEmpty())
            return true;
        ColorArgument argument;
        argument.isPercent = piece.contains(QLatin1Char('%'));
        piece.remove(QLatin1Char('%'));
        piece.remove(QLatin1String("deg"));
        const auto number = DecimalNumber::parse(piece);
        piece.clear();
        // A piece holding only "%" or "deg" is empty by now and fails here.
        if (!number)
            return false;
        argument.value = *number;
        numbers.append(argument);
        return true;
    };
    for (const QChar c : inside) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('/')) {
            if (!finishPiece())
                return std::nullopt;
        } else {
            piece += c;
        }
    }
    // The last number has no separator after it, so it is finished here.
    if (!finishPiece())
        return std::nullopt;
    return numbers;
}

int colorRounded(double value)
{
    return int(std::round(value)); // halves away from zero
}

std::optional<ColorValue> colorFromRgb(const QList<ColorArgument>& arguments)
{
    // Further arguments, such as an opacity, are ignored, but they must still have parsed as
    // numbers.
    if (arguments.size() < 3)
        return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const ColorArgument& argument = arguments[i];
        // The inner clamp keeps a huge percentage from overflowing the conversion to int; the
        // outer one brings the result into range. 50% gives 127.5, so 128; 101% gives 258, so 255.
        if (argument.isPercent) {
            // "100%" is the full channel, not 100 of 255.
            channels[i] = std::clamp(colorRounded(std::clamp(argument.value, -1.0, 101.0) * 255 / 100), 0, 255);
        } else {
            // Checked before rounding, so 255.4 is refused although it would round to 255.
            if (argument.value < 0 || argument.value > 255)
                return std::nullopt;
            channels[i] = colorRounded(argument.value);
        }
    }
    return ColorValue{channels[0], channels[1], channels[2]};
}

// For hsl(40, 100%, 50%) chroma is 1, the sector 0.667 and x 0.667, so with m at 0 the channels
// come out as 255, 170, 0.
std::optional<ColorValue> colorFromHsl(const QList<ColorArgument>& arguments)
{
    if (arguments.size() < 3)
        return std::nullopt;
    const double hue = arguments[0].value;
    const double saturation = arguments[1].value;
    const double lightness = arguments[2].value;
    if (!std::isfinite(hue) || saturation < 0 || saturation > 100 || lightness < 0 || lightness > 100)
        return std::nullopt;
    const double s = saturation / 100;
    const double l = lightness / 100;
    const double chroma = s * (1 - std::fabs(2 * l - 1));
    // fmod keeps the sign of its operand, so 360 is added and the remainder taken again: -90
    // becomes 270, sector 4.5. The result stays below 6, which the last branch below relies on.
    const double sector = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
    double r = 0, g = 0, b = 0;
    if (sector < 1) {
        r = chroma, g = x;
    } else if (sector < 2) {
        r = x, g = chroma;
    } else if (sector < 3) {
        g = chroma, b = x;
    } else if (sector < 4) {
        g = x, b = chroma;
    } else if (sector < 5) {
        r = x, b = chroma;
    } else {
        r = chroma, b = x;
    }
    // Lifts all three channels equally so that the largest and smallest average to the lightness.
    const double m = l - chroma / 2;
    return ColorValue{colorRounded((r + m) * 255), colorRounded((g + m) * 255), colorRounded((b + m) * 255)};
}

} // namespace

std::optional<ColorValue> ColorValue::parse(const QString& text)
{
    const QString trimmed = text.trimmed().toLower();
    if (trimmed.startsWith(QLatin1Char('#'))) {
        // The application's hex reader also takes eight digits (with opacity); a colour value is
        // three or six.
        const qsizetype digits = trimmed.size() - 1;
        if (digits != 3 && digits != 6)
            return std::nullopt;
        const auto hex = colorFromHex(trimmed);
        if (!hex)
            return std::nullopt;
        return ColorValue{hex->red, hex->green, hex->blue};
    }
    if (const auto arguments = colorArguments(trimmed, QLatin1String("rgb")))
        if (const auto color = colorFromRgb(*arguments))
            return color;
    if (const auto arguments = colorArguments(trimmed, QLatin1String("hsl")))
        return colorFromHsl(*arguments);
    return std::nullopt;
}

QString ColorValue::hexText() const
{
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString ColorValue::rgbText() const
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(red).arg(green).arg(blue);
}

QString ColorValue::hslText() const
{
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    const double delta = maximum - minimum;
    const double lightness = (maximum + minimum) / 2;
    double hue = 0;
    double saturation = 0;
    // Greys keep hue and saturation at 0. This also avoids dividing by zero for black and white;
    // with unequal channels the lightness lies strictly between 0 and 1.
    if (delta != 0) {
        saturation = delta / (1 - std::fabs(2 * lightness - 1));
        // Exact comparison works because the maximum is a copy of one of the three. Adding 6 when
        // g < b keeps the hue from going negative: 255, 0, 128 gives about 5.498, so 330 degrees
        // after rounding.
        if (r == maximum)
            hue = (g - b) / delta + (g < b ? 6 : 0);
        else if (g == maximum)
            hue = (b - r) / delta + 2;
        else
            hue = (r - g) / delta + 4;
        hue *= 60;
    }
    // Rounded first, then wrapped: 359.76 is written 0.
    return QStringLiteral("hsl(%1, %2%, %3%)")
        .arg(colorRounded(hue) % 360)
        .arg(colorRounded(saturation * 100))
        .arg(colorRounded(lightness * 100));
}

} // namespace pellandrine
