#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// A colour read from "#rgb"/"#rrggbb", rgb() or hsl() text, written back in all three notations.
// No alpha channel: a fourth argument is read and dropped.
struct ColorValue {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const ColorValue&, const ColorValue&) = default;

    // Trimmed and case-insensitive. rgb() channels are 0 to 255, or a percentage of 255 when
    // written with "%" (rounded and clamped); hsl() takes a finite hue in degrees (any size or
    // sign) and saturation and lightness from 0 to 100. Nothing for any other text.
    [[nodiscard]] static std::optional<ColorValue> parse(const QString& text);

    // "#FFAA00".
    [[nodiscard]] QString hexText() const;
    // "rgb(255, 170, 0)".
    [[nodiscard]] QString rgbText() const;
    // "hsl(40, 100%, 50%)": whole numbers, the hue from 0 to 359.
    [[nodiscard]] QString hslText() const;
};

} // namespace pellandrine
