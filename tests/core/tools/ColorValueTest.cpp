/*
 * Checks that colour text in hex, rgb or hsl form turns into three channels of 0 to 255, and that
 * a colour is written in all three forms. Parsing is loose about outer spaces, letter case and
 * separators, but gives an empty optional when a form is incomplete or a plain number is out of
 * range. An alpha part is accepted in the rgb and hsl forms and then dropped.
 */
#include <PellandrineCore/tools/ColorValue.h>

#include <gtest/gtest.h>

#include <optional>

using namespace pellandrine;

namespace {

TEST(ColorValueTest, ReadsHexRgbAndHsl)
{
    struct Case {
        const char* text;
        std::optional<ColorValue> color;
    };
    // Fractions round to the nearest channel value, halves upwards: 12.5 is 13, and 50% of 255 is
    // 127.5, so 128. Ranges differ by form: an rgb percentage is clamped, 120% to 255, but a plain
    // 256 is refused, and so is an hsl percentage above 100. Hue wraps around the circle, so -120
    // is 240, blue. Hex needs three or six digits; four and eight are refused.
    const Case cases[] = {
        {"#fff", ColorValue{255, 255, 255}},
        {"  #0a0B0c \n", ColorValue{10, 11, 12}},
        {"#FFAA00", ColorValue{255, 170, 0}},
        {"rgb(255, 128, 0)", ColorValue{255, 128, 0}},
        {"RGB(255 128 0)", ColorValue{255, 128, 0}},
        {"rgb(255, , 128, 0)", ColorValue{255, 128, 0}},
        {"rgba(1, 2, 3, 0.4)", ColorValue{1, 2, 3}},
        {"rgb(1 2 3 / 50%)", ColorValue{1, 2, 3}},
        {"rgb(12.5, 0, 0)", ColorValue{13, 0, 0}},
        {"rgb(+5, 0, 0)", ColorValue{5, 0, 0}},
        {"rgb(1e2, 0, .5)", ColorValue{100, 0, 1}},
        // A percentage is a share of the full channel.
        {"rgb(100%, 0%, 0%)", ColorValue{255, 0, 0}},
        {"rgb(50%, 20%, 0)", ColorValue{128, 51, 0}},
        {"rgb(120%, -10%, 255)", ColorValue{255, 0, 255}},
        {"hsl(0, 100%, 50%)", ColorValue{255, 0, 0}},
        {"hsl(120deg 100% 25%)", ColorValue{0, 128, 0}},
        {"hsl(-120, 100%, 50%)", ColorValue{0, 0, 255}},
        {"hsl(210, 50%, 40%)", ColorValue{51, 102, 153}},
        {"hsl(720, 100%, 50%)", ColorValue{255, 0, 0}},
        {"hsla(0, 0%, 100%, 0.5)", ColorValue{255, 255, 255}},
        {"#ff", std::nullopt},
        {"#ffff", std::nullopt},
        {"#fffffff", std::nullopt},
        {"#ffffffff", std::nullopt},
        {"#ggg", std::nullopt},
        {"#GGG", std::nullopt},
        {"#", std::nullopt},
        {"fff", std::nullopt},
        {"rgb(256, 0, 0)", std::nullopt},
        {"rgb(-1, 0, 0)", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
        {"rgb(1, 2, x)", std::nullopt},
        {"rgb(1, 2, 3", std::nullopt},
        {"rgb 1 2 3", std::nullopt},
        {"rgb(", std::nullopt},
        {"rgb()", std::nullopt},
        {"rgb(0x10, 0, 0)", std::nullopt},
        {"rgb(inf, 0, 0)", std::nullopt},
        {"hsl(0, 101%, 50%)", std::nullopt},
        {"hsl(0, 50%, -1%)", std::nullopt},
        {"hsl(nan, 1%, 1%)", std::nullopt},
        {"hsl(inf, 1%, 1%)", std::nullopt},
        {"hsl(1e999, 1%, 1%)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorValue::parse(QString::fromUtf8(c.text)), c.color) << c.text;
}

TEST(ColorValueTest, WritesAllThreeNotations)
{
    struct Case {
        ColorValue color;
        const char* hex;
        const char* rgb;
        const char* hsl;
    };
    const Case cases[] = {
        {{255, 170, 0}, "#FFAA00", "rgb(255, 170, 0)", "hsl(40, 100%, 50%)"},
        {{0, 0, 0}, "#000000", "rgb(0, 0, 0)", "hsl(0, 0%, 0%)"},
        {{255, 255, 255}, "#FFFFFF", "rgb(255, 255, 255)", "hsl(0, 0%, 100%)"},
        // A hue of 359.76 rounds to 360, written 0.
        {{255, 0, 1}, "#FF0001", "rgb(255, 0, 1)", "hsl(0, 100%, 50%)"},
        {{51, 102, 153}, "#336699", "rgb(51, 102, 153)", "hsl(210, 50%, 40%)"},
        {{0, 128, 0}, "#008000", "rgb(0, 128, 0)", "hsl(120, 100%, 25%)"},
    };
    // The hsl text is not read back, since its whole degrees and percentages lose detail: {255, 0,
    // 1} is written hsl(0, 100%, 50%), which stands for {255, 0, 0}.
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.hexText(), QString::fromLatin1(c.hex));
        EXPECT_EQ(c.color.rgbText(), QString::fromLatin1(c.rgb));
        EXPECT_EQ(c.color.hslText(), QString::fromLatin1(c.hsl));
        // The hex and rgb texts read back as the same colour.
        EXPECT_EQ(ColorValue::parse(c.color.hexText()), c.color);
        EXPECT_EQ(ColorValue::parse(c.color.rgbText()), c.color);
    }
}

} // namespace
