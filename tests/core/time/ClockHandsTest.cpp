/*
 * Checks the hand angles in degrees, clockwise from twelve, including how minutes and seconds push
 * the slower hands along.
 */
#include <PellandrineCore/time/ClockHands.h>

#include <gtest/gtest.h>

using pellandrine::ClockHands;

namespace {

TEST(ClockHands, AnglesClockwiseFromTwelve)
{
    struct Case {
        QTime time;
        double hour, minute, second;
    };
    // At 15:30:45 the minute hand is at 6 × 30.75 = 184.5 and the hour hand at 30 × (3 + 30.75 /
    // 60) = 105.375. Milliseconds are dropped, so 23:59:59.999 keeps the second hand at 354.
    const Case cases[] = {
        {QTime(15, 30, 45), 105.375, 184.5, 270},
        {QTime(0, 0, 0), 0, 0, 0},
        {QTime(12, 0, 0), 0, 0, 0},
        {QTime(9, 59, 59), 30 * (9 + (59 + 59 / 60.0) / 60), 6 * (59 + 59 / 60.0), 354},
        {QTime(10, 0, 0), 300, 0, 0},
        {QTime(23, 59, 59, 999), 30 * (11 + (59 + 59 / 60.0) / 60), 6 * (59 + 59 / 60.0), 354},
    };
    for (const Case& c : cases) {
        const ClockHands hands = ClockHands::at(c.time);
        EXPECT_DOUBLE_EQ(hands.hour, c.hour) << c.time.toString().toStdString();
        EXPECT_DOUBLE_EQ(hands.minute, c.minute) << c.time.toString().toStdString();
        EXPECT_DOUBLE_EQ(hands.second, c.second) << c.time.toString().toStdString();
    }
    EXPECT_NEAR(ClockHands::at(QTime(9, 59, 59)).hour, 299.99, 0.01);
    // An invalid time puts all hands at twelve.
    EXPECT_EQ(ClockHands::at(QTime()), (ClockHands{0, 0, 0}));
}

} // namespace
