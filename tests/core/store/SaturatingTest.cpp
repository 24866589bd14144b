/*
 * Checks the conversion of a double to qint64 against a table of edge values: fractions are cut
 * towards zero, finite values past either end of the range give that end, and NaN and both
 * infinities give the caller's fallback.
 */
#include <PellandrineCore/store/Saturating.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellandrine;

namespace {

TEST(SaturatingTest, ToInt64TruncatesHoldsAtTheLimitsAndGivesTheDefaultForNoNumber)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // Neither 0 nor a limit, so a row that gets the fallback cannot pass for one cut to 0 or held
    // at an end.
    constexpr qint64 fallback = 300;
    // Just below 2^63 doubles lie 1024 apart, so max, 2^63 - 1, has no double of its own.
    const struct {
        double value;
        qint64 expected;
    } table[] = {
        { 0, 0 },
        { 85.9, 85 },
        { -85.9, -85 },
        { -0.5, 0 },
        { std::nan(""), fallback },
        { inf, fallback },
        { -inf, fallback },
        { 1e19, max }, // the hand-edited history limit that used to wipe the history
        { 1e308, max },
        { -1e308, min },
        { 9223372036854775808.0, max }, // 2^63, the first double past the range
        { 9223372036854774784.0, 9223372036854774784 }, // the largest double below it
        { -9223372036854775808.0, min },
        { std::numeric_limits<double>::denorm_min(), 0 },
    };
    for (const auto& row : table)
        EXPECT_EQ(Saturating::toInt64(row.value, fallback), row.expected) << row.value;
    EXPECT_EQ(Saturating::toInt64(std::nan("")), 0) << "the default default";
}

} // namespace
