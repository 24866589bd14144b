#include <PellandrineCore/system/CompactInteger.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(CompactInteger, ShortCompactNotationWithOneFractionDigitAtMost)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        qint64 value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.2K"},
        {12345, "12.3K"},
        {999'999, "1M"},
        {1'000'000, "1M"},
        // Halves round to even, as the platform's number formats do.
        {1'250'000, "1.2M"},
        {1'260'000, "1.3M"},
        {-1234, "-1.2K"},
        {3'400'000'000, "3.4B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compactInteger(c.value, english), QString::fromLatin1(c.text)) << c.value;
    // The extremes are written without overflow.
    EXPECT_FALSE(compactInteger(std::numeric_limits<qint64>::max(), english).isEmpty());
    EXPECT_FALSE(compactInteger(std::numeric_limits<qint64>::min(), english).isEmpty());
}

TEST(CompactInteger, FollowsTheLocale)
{
    // German writes the decimal comma and its own abbreviation, and does not shorten thousands.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString millions = compactInteger(1'234'567, german);
    EXPECT_TRUE(millions.startsWith(QStringLiteral("1,2"))) << millions.toStdString();
    EXPECT_TRUE(millions.contains(QStringLiteral("Mio"))) << millions.toStdString();
    EXPECT_NE(compactInteger(1234, german), QStringLiteral("1.2K"));
}

} // namespace
