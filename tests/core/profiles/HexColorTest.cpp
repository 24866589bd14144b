/*
 * Checks which texts are read as a colour and which give no value, with both sets held in tables.
 * Accepted texts are compared channel by channel as 0 to 255, then once as fractions.
 */
#include <PellandrineCore/profiles/HexColor.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(HexColorTest, AcceptedForms)
{
    // A short form doubles each digit, so 1a2 gives 0x11, 0xaa, 0x22. Alpha comes last and is 255
    // when absent; space around the text is ignored.
    const struct {
        const char* text;
        HexColor expected;
    } cases[] = {
        {"#fff", {255, 255, 255, 255}},
        {"#FFF", {255, 255, 255, 255}},
        {"#1a2", {0x11, 0xaa, 0x22, 255}},
        {"#1E90FF", {30, 144, 255, 255}},
        {"#ff000080", {255, 0, 0, 128}},
        {"  #00ff00\n", {0, 255, 0, 255}},
        {"\t#AbCdEf01 ", {0xab, 0xcd, 0xef, 0x01}},
    };
    for (const auto& c : cases) {
        const auto colour = colorFromHex(QString::fromLatin1(c.text));
        ASSERT_TRUE(colour) << c.text;
        EXPECT_EQ(*colour, c.expected) << c.text;
    }
    const auto dodger = colorFromHex("#1E90FF");
    EXPECT_DOUBLE_EQ(dodger->redF(), 30 / 255.0);
    EXPECT_DOUBLE_EQ(dodger->opacityF(), 1.0);
}

TEST(HexColorTest, EverythingElseIsNoColour)
{
    // "#+12345" and "#0x1234" have six characters after the sign, so a length check followed by a
    // lenient number parser would let them through.
    for (const char* text : {"00ff00", "", "#", "#ff", "#ffff", "#fffff", "#fffffff", "##fff", "#ggg", "#12345g",
                             "#+12345", "#0x1234", "# fff", "#fff fff", "#ff00ff00ff"})
        EXPECT_FALSE(colorFromHex(QString::fromLatin1(text))) << text;
    // Digits of other scripts are not hexadecimal digits.
    EXPECT_FALSE(colorFromHex(QStringLiteral("#\u0661\u0662\u0663")));
}

} // namespace
