/*
 * Pins the texts that byte counts and byte rates turn into, with the locale passed in by the
 * caller. The same count can be had as a whole text or as number and unit apart, and zero is
 * worded differently in the two.
 */
#include <PellandrineCore/system/ByteCount.h>

#include <gtest/gtest.h>

#include <limits>

using pellandrine::ByteCount;

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

TEST(ByteCount, FileSizesInDecimalMultiples)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    // The fraction digits depend on the unit: none for KB, at most one for MB, at most two for GB.
    // Halves move away from zero, so 1500 gives 2 KB and 1'250'000 gives 1.3 MB.
    const Case cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // rounds into the next unit rather than "1,000 KB"
        {1'200'000, "1.2 MB"},
        {1'000'000, "1 MB"}, // no trailing zero
        {1'250'000, "1.3 MB"},
        {3'070'000'000, "3.07 GB"},
        {3'100'000'000, "3.1 GB"},
        {245'107'000'000, "245.11 GB"},
        {2'000'000'000'000, "2 TB"},
        {-1'200'000, "-1.2 MB"},
        {std::numeric_limits<qint64>::min(), "-9.22 EB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteCount::format(c.bytes, english), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(ByteCount, CountAndUnitApartFollowTheLocale)
{
    EXPECT_EQ(ByteCount::of(245'107'000'000, english), (ByteCount{"245.11", "GB"}));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ByteCount::format(1'200'000, german), "1,2 MB");
    // The number alone of nothing is a plain zero; only the whole text spells it out.
    const ByteCount zero = ByteCount::of(0, english);
    EXPECT_EQ(zero.count, "0");
    EXPECT_EQ(zero.unit, "KB");
    EXPECT_EQ(zero.text(), "Zero KB");
}

// The cut comes before the formatting, so 0.9 becomes 0 and not "1 byte". NaN counts as nothing,
// and infinity reads as the largest qint64, with one fraction digit where format shows 9.22.
TEST(ByteCount, RatesAreCutToWholeBytes)
{
    EXPECT_EQ(ByteCount::rate(0, english), "Zero KB/s");
    EXPECT_EQ(ByteCount::rate(0.9, english), "Zero KB/s");
    EXPECT_EQ(ByteCount::rate(1'234'567.9, english), "1.2 MB/s");
    EXPECT_EQ(ByteCount::rate(std::numeric_limits<double>::quiet_NaN(), english), "Zero KB/s");
    EXPECT_EQ(ByteCount::rate(std::numeric_limits<double>::infinity(), english), "9.2 EB/s");
}

} // namespace
