#include <PellandrineCore/dock/BarFit.h>

#include <gtest/gtest.h>

#include <limits>

using pellandrine::BarFit;

namespace {

TEST(BarFit, ScalesDownToTheLimitButNotBelowTheFloor)
{
    constexpr double noLimit = std::numeric_limits<double>::max();
    struct Case {
        double natural;
        double limit;
        double scale;
    };
    const Case cases[] = {
        { 984, 800, 0.8 },   // 800 / (984 + 16)
        { 984, 500, 0.6 },   // 0.5 would be too small
        { 984, 1000, 1 },    // fits exactly with its padding
        { 984, 999, 0.999 },
        { 984, noLimit, 1 }, // not measured yet
        { 0, 10, 0.625 },    // an empty bar is its padding, 16 long
        { -16, 10, 1 },      // no length at all
        { 984, -5, 0.6 },
        { 984, std::numeric_limits<double>::quiet_NaN(), 1 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BarFit::scale(c.natural, c.limit), c.scale) << c.natural << " under " << c.limit;
}

// However many entries a profile holds (a 2,000-habit file made a bar of 32,767 points), the bar as
// drawn stays within the limit: cut at the floor scale, untouched while it fits by scaling.
TEST(BarFit, TheDrawnBarNeverPassesTheLimit)
{
    constexpr double noLimit = std::numeric_limits<double>::max();
    struct Case {
        double natural;
        double limit;
        double drawn;
    };
    const Case cases[] = {
        { 984, 800, 1000 },       // scaled to 0.8, nothing cut
        { 984, noLimit, 1000 },   // not measured yet
        { 984, 500, 500 / 0.6 },  // at the floor: cut to what 60 % of it fills
        { 32'751, 1920, 3200 },   // the run's 32,767-point bar on a 1920-point screen
        { 984, std::numeric_limits<double>::quiet_NaN(), 1000 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(BarFit::drawnLength(c.natural, c.limit), c.drawn) << c.natural << " under " << c.limit;
        if (c.limit < noLimit) {
            EXPECT_LE(BarFit::drawnLength(c.natural, c.limit) * BarFit::scale(c.natural, c.limit), c.limit + 1e-9);
        }
    }
}

TEST(BarFit, DisplayedFramesFollowTheScaledBar)
{
    // Unscaled, a frame stays where it is.
    EXPECT_EQ(BarFit::displayedFrame(QRectF(68, 0, 80, 56), 1), QRectF(68, 0, 80, 56));
    // At 0.8 the second of three tiles (x 68..148 in the row) is drawn at bar x 0.8 * (8 + 68) =
    // 60.8, that is 52.8 in the row coordinates of the drawn bar, 64 wide.
    const QRectF scaled = BarFit::displayedFrame(QRectF(68, 0, 80, 56), 0.8);
    EXPECT_DOUBLE_EQ(scaled.x(), 52.8);
    EXPECT_DOUBLE_EQ(scaled.y(), -1.6);
    EXPECT_DOUBLE_EQ(scaled.width(), 64);
    EXPECT_DOUBLE_EQ(scaled.height(), 44.8);
    // The tile's centre on screen: the drawn bar's corner + 8 + the frame's centre. For a bar whose
    // 1000-point unscaled length is drawn 800 long from x = 320, the tile's centre is
    // 320 + 0.8 * (8 + 108) = 412.8.
    EXPECT_DOUBLE_EQ(320 + 8 + scaled.center().x(), 412.8);
}

} // namespace
