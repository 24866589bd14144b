/*
 * Checks the path from a moment to lit dots: the moment is read in a zone as six decimal digits,
 * and each digit becomes a column of bits. The columns differ in height, so digit and height must
 * be paired by index.
 */
#include <PellandrineCore/time/BinaryClock.h>

#include "support/TestDates.h"

#include <gtest/gtest.h>

using pellandrine::BinaryClock;
using testing_support::utc;

namespace {

// The columns top to bottom as "1001" texts, for tables that read like the dots.
QStringList binaryClockColumns(const std::array<int, 6>& digits)
{
    QStringList columns;
    // Index i picks both the digit and its column height; the bits come out top dot first and are
    // appended in that order.
    for (size_t i = 0; i < digits.size(); ++i) {
        QString column;
        for (const bool bit : BinaryClock::bits(digits[i], BinaryClock::columnHeights[i]))
            column += bit ? QLatin1Char('1') : QLatin1Char('0');
        columns.append(column);
    }
    return columns;
}

} // namespace

TEST(BinaryClockTest, DigitsAndColumnsOfATime)
{
    struct Case {
        QDateTime moment;
        const char* zone;
        std::array<int, 6> digits;
        const char* columns;
    };
    // In 23:59:59 the 2 fills two dots as 10, the 3 four as 0011 and the 5 three as 101. An
    // invalid moment gives six zeros, so every dot stays dark.
    const Case cases[] = {
        {utc(2026, 3, 15, 9, 5, 7), "UTC", {0, 9, 0, 5, 0, 7}, "00 1001 000 0101 000 0111"},
        {utc(2026, 3, 15, 23, 59, 59), "UTC", {2, 3, 5, 9, 5, 9}, "10 0011 101 1001 101 1001"},
        // Hours 0 to 23 in the zone given, half-hour offsets included (03:35 + 5:30).
        {utc(2026, 3, 15, 3, 35, 0), "Asia/Kolkata", {0, 9, 0, 5, 0, 0}, "00 1001 000 0101 000 0000"},
        {QDateTime(), "UTC", {0, 0, 0, 0, 0, 0}, "00 0000 000 0000 000 0000"},
    };
    for (const Case& c : cases) {
        const auto digits = BinaryClock::digits(c.moment, QTimeZone(c.zone));
        EXPECT_EQ(digits, c.digits) << c.columns;
        EXPECT_EQ(binaryClockColumns(digits).join(' '), QString::fromLatin1(c.columns));
    }
}

TEST(BinaryClockTest, DotsMostSignificantFirst)
{
    EXPECT_EQ(BinaryClock::bits(5, 3), (QList<bool>{true, false, true}));
    EXPECT_EQ(BinaryClock::bits(9, 4), (QList<bool>{true, false, false, true}));
    // A height of zero or less gives no dots.
    EXPECT_TRUE(BinaryClock::bits(7, 0).isEmpty());
    EXPECT_TRUE(BinaryClock::bits(7, -2).isEmpty());
    // A column taller than an int's bits: the high dots are simply unset.
    const QList<bool> tall = BinaryClock::bits(1, 40);
    EXPECT_EQ(tall.count(true), 1);
    // The lowest bit comes last, at the bottom of the column.
    EXPECT_TRUE(tall.last());
}
