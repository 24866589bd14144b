#include <PellandrineCore/dock/ScreenGeometry.h>

#include <gtest/gtest.h>

using pellandrine::DockEdge;
using pellandrine::ScreenArea;
using pellandrine::ScreenGeometry;

namespace {

// A 1440 x 900 screen with a 25-point panel at the top; y grows downwards.
const ScreenArea kTopPanel { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) };
// The same screen with a 48-point panel at the bottom that reserves its space.
const ScreenArea kBottomPanel { QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 852) };

TEST(BarPlacement, MarginsAndVisibleBarFollowTheEdge)
{
    // A panel 400 x 200 at (100, 500).
    const QRectF panel(100, 500, 400, 200);
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::bottom), QRectF(148, 596, 304, 88));
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::left), QRectF(116, 548, 288, 104));
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::right), QRectF(196, 548, 288, 104));
}

// A panel cut to its screen along the bar (a bar as long as the screen allows): its margins along
// the bar are less than its edge's, and the bar is where the view draws it, in the middle.
TEST(BarPlacement, TheVisibleBarOfAPanelCutToItsScreenIsInItsMiddle)
{
    const QRectF panel(0, 500, 400, 200);
    // Of the same length as the margins leave: the same bar.
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::bottom, 304), QRectF(48, 596, 304, 88));
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::bottom, 360), QRectF(20, 596, 360, 88));
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::left, 180), QRectF(16, 510, 288, 180));
    EXPECT_EQ(ScreenGeometry::barFrame(panel, DockEdge::right, 180), QRectF(96, 510, 288, 180));
}

TEST(BarPlacement, LongestBarIsTheVisibleLengthLess40)
{
    EXPECT_EQ(ScreenGeometry::maxBarLength(kTopPanel, DockEdge::bottom), 1400);
    EXPECT_EQ(ScreenGeometry::maxBarLength(kTopPanel, DockEdge::left), 835);
    EXPECT_EQ(ScreenGeometry::maxBarLength(kTopPanel, DockEdge::right), 835);
}

struct OriginCase {
    const char* name;
    ScreenArea screen;
    DockEdge edge;
    bool dockShowing;
    QPointF expected;
};

class BarOrigin : public testing::TestWithParam<OriginCase> { };

TEST_P(BarOrigin, PlacesTheBar8PointsFromTheVisibleEdge)
{
    const OriginCase& c = GetParam();
    // The panel of a bar 304 x 72: 400 x 184 at the bottom, 184 x 168 at a side.
    const QSizeF size = c.edge == DockEdge::bottom ? QSizeF(400, 184) : QSizeF(184, 168);
    const QPointF origin = ScreenGeometry::barOrigin(size, c.edge, c.screen, c.dockShowing);
    EXPECT_EQ(origin, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarOrigin,
    testing::Values(
        // Nothing reserves the bottom: the bar's bottom is 8 above the screen's bottom (900 - 8), so
        // the panel's bottom is 16 below that.
        OriginCase { "bottomOnBareScreen", kTopPanel, DockEdge::bottom, false, { 520, 900 - 8 + 16 - 184 } },
        // An auto-hiding dock showing lifts it by 76.
        OriginCase { "bottomOverShowingDock", kTopPanel, DockEdge::bottom, true, { 520, 900 - 76 - 8 + 16 - 184 } },
        // A bottom panel that reserves space: 8 above the panel, whatever a system dock does.
        OriginCase { "bottomAbovePanel", kBottomPanel, DockEdge::bottom, false, { 520, 852 - 8 + 16 - 184 } },
        OriginCase { "bottomAbovePanelDockShowing", kBottomPanel, DockEdge::bottom, true, { 520, 852 - 8 + 16 - 184 } },
        // Sides: the bar 8 inside the visible frame, centred on the visible height (25 + 875 / 2).
        OriginCase { "left", kTopPanel, DockEdge::left, false, { 8 - 16, 462.5 - 84 } },
        OriginCase { "right", kTopPanel, DockEdge::right, false, { 1440 - 184 - 8 + 16, 462.5 - 84 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarPlacement, ABottomPanelTakesSpaceOnlyBeyond4Points)
{
    EXPECT_FALSE(ScreenGeometry::systemDockTakesSpace(kTopPanel));
    EXPECT_TRUE(ScreenGeometry::systemDockTakesSpace(kBottomPanel));
    EXPECT_FALSE(ScreenGeometry::systemDockTakesSpace({ QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 896) }));
    EXPECT_TRUE(ScreenGeometry::systemDockTakesSpace({ QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 895) }));
}

TEST(BarPlacement, RevealStripHoldsThePointsWithin2PointsOfTheEdge)
{
    const QRectF screen(0, 0, 1440, 900);
    struct Case {
        DockEdge edge;
        QRect strip;
        QPoint inside;  // distance 2
        QPoint outside; // distance 3
    };
    const Case cases[] = {
        { DockEdge::bottom, QRect(0, 897, 1440, 3), QPoint(700, 897), QPoint(700, 896) },
        { DockEdge::left, QRect(0, 0, 3, 900), QPoint(2, 400), QPoint(3, 400) },
        { DockEdge::right, QRect(1437, 0, 3, 900), QPoint(1437, 400), QPoint(1436, 400) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenGeometry::revealStrip(screen, c.edge), c.strip);
        EXPECT_EQ(ScreenGeometry::edgeDistance(c.inside, screen, c.edge), 2);
        EXPECT_EQ(ScreenGeometry::edgeDistance(c.outside, screen, c.edge), 3);
        EXPECT_TRUE(c.strip.contains(c.inside));
        EXPECT_FALSE(c.strip.contains(c.outside));
    }
    // On a second screen the strip follows that screen's frame.
    EXPECT_EQ(ScreenGeometry::revealStrip(QRectF(1440, 0, 1920, 1080), DockEdge::bottom), QRect(1440, 1077, 1920, 3));
}

TEST(BarPlacement, HotZoneIsTheBarGrownBy16AndTheEdgeStripBelowIt)
{
    const QRectF screen(0, 0, 1440, 900);
    const QRectF bar(520, 820, 400, 72); // bottom at 892, 8 above the screen's bottom
    struct Case {
        QPointF pointer;
        bool inside;
    };
    const Case cases[] = {
        { { 700, 850 }, true },   // over the bar
        { { 700, 810 }, true },   // 10 above the bar: within the 16-point growth
        { { 700, 803.9 }, false }, // 16.1 above
        { { 504, 850 }, true },   // 16 to the left
        { { 503.9, 850 }, false },
        { { 700, 899 }, true },   // the screen's bottom row under the bar
        { { 510, 899 }, true },   // the bottom row under the grown zone
        { { 300, 899 }, false },  // the bottom row elsewhere
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenGeometry::hotZoneContains(bar, screen, DockEdge::bottom, c.pointer), c.inside)
            << c.pointer.x() << "," << c.pointer.y();

    const QRectF leftBar(8, 300, 72, 300);
    EXPECT_TRUE(ScreenGeometry::hotZoneContains(leftBar, screen, DockEdge::left, { 95, 450 }));
    EXPECT_FALSE(ScreenGeometry::hotZoneContains(leftBar, screen, DockEdge::left, { 96.5, 450 }));
    EXPECT_TRUE(ScreenGeometry::hotZoneContains(leftBar, screen, DockEdge::left, { 0, 285 }));
    EXPECT_FALSE(ScreenGeometry::hotZoneContains(leftBar, screen, DockEdge::left, { 0, 280 }));
    const QRectF rightBar(1360, 300, 72, 300);
    EXPECT_TRUE(ScreenGeometry::hotZoneContains(rightBar, screen, DockEdge::right, { 1439, 610 }));
    EXPECT_FALSE(ScreenGeometry::hotZoneContains(rightBar, screen, DockEdge::right, { 1343, 450 }));
}

} // namespace
