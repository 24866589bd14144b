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

// However many entries a profile holds (a 2,000-habit file made a bar of 32,767 points) and however
// few points the screen has (a 1920-pixel screen at twice the scale is 960 points wide), no entry is
// cut off: what does not fit at the floor wraps into lines, and the bar as drawn, its longest line
// at its scale, stays within the limit.
TEST(BarFit, EntriesThatDoNotFitAtTheFloorWrapIntoLinesThatFit)
{
    constexpr double noLimit = std::numeric_limits<double>::max();
    struct Case {
        int entries;   // of one width, 8 apart
        double width;
        double limit;
        int lines;
    };
    const Case cases[] = {
        { 12, 74, 1880, 1 },    // 976 long: fits whole
        { 18, 134, 1880, 1 },   // 2548 long: drawn at 0.73
        { 18, 134, 920, 2 },    // the same bar on a 1920-pixel screen at scale 2: 0.6 would pass it
        { 18, 134, 640, 3 },
        { 400, 74, 1880, 11 },  // 32,792 points
        { 18, 134, noLimit, 1 }, // not measured yet
        { 18, 134, std::numeric_limits<double>::quiet_NaN(), 1 },
        { 18, 134, 0, 1 },       // no screen to fit: nothing to wrap for
        { 0, 74, 100, 1 },
    };
    for (const Case& c : cases) {
        const double oneLine = c.entries > 0 ? c.entries * (c.width + 8) - 8 : 0;
        const int lines = BarFit::lines(oneLine, c.limit);
        EXPECT_EQ(lines, c.lines) << c.entries << " entries under " << c.limit;
        if (c.limit > 0 && c.limit < noLimit) {
            // The lines as a grid lays them out: the entries spread over the lines, the longest first.
            const int perLine = (c.entries + lines - 1) / lines;
            const double longest = perLine > 0 ? perLine * (c.width + 8) - 8 : 0;
            EXPECT_LE(BarFit::scale(longest, c.limit, lines) * (longest + 16), c.limit + 1e-9)
                << c.entries << " entries under " << c.limit;
        }
    }
}

TEST(BarFit, WrappedLinesAreDrawnNoSmallerThanTheyNeed)
{
    // Two lines that each fit: full size. Lines a little past the floor's length (an uneven
    // split): below the floor, just enough.
    EXPECT_DOUBLE_EQ(BarFit::scale(700, 920, 2), 1);
    EXPECT_DOUBLE_EQ(BarFit::scale(1584, 920, 2), 0.575);
    // One line past the floor keeps the floor.
    EXPECT_DOUBLE_EQ(BarFit::scale(1584, 920, 1), 0.6);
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
