#include <PellandrineCore/dock/ScreenGeometry.h>

#include <gtest/gtest.h>

using pellandrine::DockEdge;
using pellandrine::ScreenArea;
using pellandrine::ScreenGeometry;

namespace {

// A 1440 x 900 primary screen with a 25-point panel at the top, and a 1920 x 1080 screen to its right
// with a 40-point panel at the bottom. Qt coordinates: y grows downwards.
const ScreenArea kPrimaryScreen { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) };
const ScreenArea kSecondScreen { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1040) };
const QList<ScreenArea> kScreens { kPrimaryScreen, kSecondScreen };

struct PopoverCase {
    const char* name;
    QRectF anchor;
    DockEdge edge;
    QSizeF size;
    std::optional<double> centreX;
    QPointF expected;
};

class PopoverPlacement : public testing::TestWithParam<PopoverCase> { };

TEST_P(PopoverPlacement, SitsBesideTheAnchorInsideTheVisibleFrame)
{
    const PopoverCase& c = GetParam();
    EXPECT_EQ(ScreenGeometry::popoverOrigin(c.anchor, c.edge, c.size, c.centreX, kScreens), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopoverPlacement,
    testing::Values(
        // Centred on the bar, its bottom edge 8 points above the bar's top edge.
        PopoverCase { "aboveBottomBar", { 420, 820, 600, 64 }, DockEdge::bottom, { 620, 320 }, {}, { 410, 492 } },
        PopoverCase {
            "alongBottomBarAtCentre", { 420, 820, 600, 64 }, DockEdge::bottom, { 340, 420 }, 900.0, { 730, 392 } },
        // Left of the screen: pushed right to 8 points inside the visible frame.
        PopoverCase {
            "bottomBarCentreNearLeftEdge", { 420, 820, 600, 64 }, DockEdge::bottom, { 620, 320 }, 300.0, { 8, 492 } },
        PopoverCase { "rightOfLeftBar", { 8, 300, 64, 300 }, DockEdge::left, { 620, 320 }, {}, { 80, 290 } },
        PopoverCase { "leftOfRightBar", { 1368, 300, 64, 300 }, DockEdge::right, { 620, 320 }, {}, { 740, 290 } },
        // Near the bottom-left corner: lifted so its bottom stays 8 points above the frame's bottom.
        PopoverCase { "leftBarInCorner", { 0, 820, 64, 80 }, DockEdge::left, { 620, 320 }, {}, { 72, 572 } },
        PopoverCase {
            "bottomBarInRightCorner", { 1300, 840, 140, 50 }, DockEdge::bottom, { 620, 320 }, {}, { 812, 512 } },
        // Near the top: kept 8 points below the visible top (under the top panel).
        PopoverCase { "leftBarNearTop", { 0, 30, 64, 40 }, DockEdge::left, { 380, 430 }, {}, { 72, 33 } },
        // Larger than the visible frame: the right and top margins win.
        PopoverCase { "largerThanFrame", { 420, 820, 600, 64 }, DockEdge::bottom, { 1500, 1000 }, {}, { -68, 33 } },
        // Clamped into the screen the anchor is on, not the primary one.
        PopoverCase { "onSecondScreen", { 2000, 990, 400, 40 }, DockEdge::bottom, { 620, 320 }, {}, { 1890, 662 } },
        PopoverCase {
            "rightBarOnSecondScreen", { 3290, 500, 64, 300 }, DockEdge::right, { 620, 320 }, {}, { 2662, 490 } },
        // An anchor that only touches the primary screen's edge is on the second screen.
        PopoverCase { "touchingEdgeBelongsToNeighbour", { 1440, 990, 100, 40 }, DockEdge::bottom, { 620, 320 }, {},
            { 1448, 662 } },
        // Straddling both: the first screen in the system's order decides.
        PopoverCase {
            "straddlingUsesFirstScreen", { 1400, 800, 100, 50 }, DockEdge::bottom, { 620, 320 }, {}, { 812, 472 } },
        // On no screen at all: the formula as it stands, unclamped.
        PopoverCase { "offEveryScreen", { -900, -500, 100, 50 }, DockEdge::bottom, { 620, 320 }, {}, { -1160, -828 } }),
    [](const testing::TestParamInfo<PopoverCase>& info) { return info.param.name; });

TEST(ToastPlacement, TopEdgeCentredOnAGivenPoint)
{
    EXPECT_EQ(ScreenGeometry::toastOrigin(QPointF(500, 300), {}, kScreens), QPointF(290, 300));
    // A point is used as it is, even off every screen, and even with no screen at all.
    EXPECT_EQ(ScreenGeometry::toastOrigin(QPointF(-1000, 5000), {}, kScreens), QPointF(-1210, 5000));
    EXPECT_EQ(ScreenGeometry::toastOrigin(QPointF(500, 300), {}, {}), QPointF(290, 300));
}

TEST(ToastPlacement, TopCentreOfThePointersScreen)
{
    // 6 points below the visible top: under the primary screen's top panel.
    EXPECT_EQ(ScreenGeometry::toastOrigin({}, QPointF(100, 800), kScreens), QPointF(510, 31));
    EXPECT_EQ(ScreenGeometry::toastOrigin({}, QPointF(2000, 500), kScreens), QPointF(2190, 6));
    // The pointer on no screen: the first screen.
    EXPECT_EQ(ScreenGeometry::toastOrigin({}, QPointF(-50, -50), kScreens), QPointF(510, 31));
    // Neither a point nor a screen: the toast stays where it is.
    EXPECT_EQ(ScreenGeometry::toastOrigin({}, QPointF(10, 10), {}), std::nullopt);
}

TEST(PointerHeight, AboveTheBottomOfTheScreenItIsOn)
{
    struct Case {
        QPointF pointer;
        std::optional<double> height;
    };
    const Case cases[] = {
        { { 100, 899 }, 0.0 }, // the bottom row of the primary screen
        { { 100, 897 }, 2.0 },
        { { 100, 0 }, 899.0 },
        { { 1440, 1079 }, 0.0 }, // the shared edge belongs to the second screen
        { { 1500, 969 }, 110.0 },
        { { 1439, 950 }, std::nullopt }, // below the shorter primary screen: on none
        { { -1, 10 }, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenGeometry::heightAboveBottom(c.pointer, kScreens), c.height)
            << c.pointer.x() << "," << c.pointer.y();
}

} // namespace

namespace {

// A y-up frame (origin at its bottom-left) on a screen `screenHeight` tall, as Qt's y-down frame.
QRectF screenGeometryTestFlipped(const QRectF& yUp, double screenHeight)
{
    return { yUp.x(), screenHeight - yUp.y() - yUp.height(), yUp.width(), yUp.height() };
}

} // namespace

TEST(WindowResize, KeepsTopEdgeAndHorizontalCentre)
{
    // The resize rule's own example, in y-up coordinates on a 1000-point screen: a 620 x 680 window
    // at x 100, y 200 grows to 1180 x 740 at x -180, y 140 (its top stays at 880), and comes back.
    const double screenHeight = 1000;
    const QRectF small = screenGeometryTestFlipped({ 100, 200, 620, 680 }, screenHeight);
    const QRectF large = screenGeometryTestFlipped({ -180, 140, 1180, 740 }, screenHeight);
    EXPECT_EQ(small, QRectF(100, 120, 620, 680));

    const QRectF grown = ScreenGeometry::resizedKeepingTopCentre(small, { 1180, 740 });
    EXPECT_EQ(grown, large);
    EXPECT_EQ(grown.top(), small.top());
    EXPECT_EQ(grown.center().x(), small.center().x());

    EXPECT_EQ(ScreenGeometry::resizedKeepingTopCentre(grown, { 620, 680 }), small);
}

// Disk Doctor's details (1180 x 740) opened on a 1920 x 1080 screen at twice the scale, 960 x 540
// of the desktop's units, reached past both sides; a window kept within its screen does not.
TEST(ScreenGeometry, AWindowIsKeptWithinTheScreensArea)
{
    struct Case {
        QRectF frame;
        QRectF area;
        QRectF fitted;
    };
    const Case cases[] = {
        { { -110, 20, 1180, 740 }, { 0, 0, 960, 540 }, { 0, 0, 960, 540 } },
        { { 100, 50, 620, 400 }, { 0, 0, 960, 540 }, { 100, 50, 620, 400 } },     // fits: stays
        { { 500, 300, 620, 400 }, { 0, 0, 960, 540 }, { 340, 140, 620, 400 } },   // moved in
        { { 40, 40, 820, 520 }, { 0, 32, 1366, 736 }, { 40, 40, 820, 520 } },     // below a top panel
        { { 40, 0, 820, 760 }, { 0, 32, 1366, 736 }, { 40, 32, 820, 736 } },
        { { 10, 10, 300, 200 }, { 1920, 0, 960, 540 }, { 1920, 10, 300, 200 } },  // a second screen
        { { 10, 10, 300, 200 }, {}, { 10, 10, 300, 200 } },                        // no area known
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenGeometry::fittedWithin(c.frame, c.area), c.fitted) << c.frame.x() << "," << c.frame.y();
}

// Qt gives a screen's area in whole units, rounded: 1366 pixels at 1.5 are 911 units, which are
// 1366.5 pixels, and a window as wide reached a pixel past the screen.
TEST(ScreenGeometry, AScreensAreaIsWhatItsWholePixelsCover)
{
    struct Case {
        QRectF area;
        double ratio;
        QSizeF size;
    };
    const Case cases[] = {
        { { 0, 0, 911, 512 }, 1.5, { 1366 / 1.5, 512 } },
        { { 0, 0, 960, 540 }, 2, { 960, 540 } },
        { { 0, 0, 1093, 614 }, 1.25, { 1366 / 1.25, 767 / 1.25 } },
        { { 0, 32, 1366, 736 }, 1, { 1366, 736 } },
        { { 0, 0, 1366, 768 }, 0, { 1366, 768 } }, // no ratio known: as it is
    };
    for (const Case& c : cases) {
        const QRectF whole = ScreenGeometry::inWholePixels(c.area, c.ratio);
        EXPECT_EQ(whole.topLeft(), c.area.topLeft());
        EXPECT_DOUBLE_EQ(whole.width(), c.size.width()) << c.area.width() << " at " << c.ratio;
        EXPECT_DOUBLE_EQ(whole.height(), c.size.height()) << c.area.height() << " at " << c.ratio;
    }
}
