#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

namespace pellandrine {

// An sRGB colour read from colour text; the application turns it into a toolkit colour.
struct HexColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 opacity = 255;

    bool operator==(const HexColor&) const = default;

    // Components from 0 to 1.
    [[nodiscard]] double redF() const { return red / 255.0; }
    [[nodiscard]] double greenF() const { return green / 255.0; }
    [[nodiscard]] double blueF() const { return blue / 255.0; }
    [[nodiscard]] double opacityF() const { return opacity / 255.0; }
};

// "#" and 3 (RGB), 6 (RRGGBB) or 8 (RRGGBBAA) hexadecimal digits, white space around allowed.
// Nothing for any other text, including 4 digits.
[[nodiscard]] std::optional<HexColor> colorFromHex(const QString& text);

} // namespace pellandrine
