#include <PellandrineCore/clipboard/NotchOutline.h>
#include <PellandrineCore/dock/ShelfGeometry.h>

#include <gtest/gtest.h>

using pellandrine::NotchOutline;
using pellandrine::ScreenArea;
using pellandrine::ShelfGeometry;

namespace {

// A 1440 x 900 primary screen with a 30-point panel at the top, and a 1920 x 1080 screen to its
// right without one.
const ScreenArea kShelfPrimary { QRectF(0, 0, 1440, 900), QRectF(0, 30, 1440, 870) };
const ScreenArea kShelfSecond { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1040) };

TEST(ShelfGeometry, OpensOnThePointersScreenElseTheFirst)
{
    EXPECT_EQ(ShelfGeometry::screenFor({ kShelfPrimary, kShelfSecond }, { 2000, 500 })->frame, kShelfSecond.frame);
    EXPECT_EQ(ShelfGeometry::screenFor({ kShelfPrimary, kShelfSecond }, { -50, 500 })->frame, kShelfPrimary.frame);
    EXPECT_FALSE(ShelfGeometry::screenFor({}, { 0, 0 }).has_value());
}

TEST(ShelfGeometry, TopInsetIsThePanelAtTheTopAndAtLeast24)
{
    EXPECT_EQ(ShelfGeometry::topInset(kShelfPrimary), 30);
    EXPECT_EQ(ShelfGeometry::topInset(kShelfSecond), 24);
    // A panel of 10 points is under the minimum.
    EXPECT_EQ(ShelfGeometry::topInset({ QRectF(0, 0, 800, 600), QRectF(0, 10, 800, 590) }), 24);
}

TEST(ShelfGeometry, PanelAndShelfHangFromTheTopCentre)
{
    const QRectF panel = ShelfGeometry::panelFrame(kShelfSecond, 24);
    EXPECT_EQ(panel, QRectF(1440 + 960 - 425, 0, 850, 24 + 318 + 50));
    EXPECT_EQ(ShelfGeometry::shelfRect(panel, 24, true), QRectF(1440 + 960 - 390, 0, 780, 342));
    EXPECT_EQ(ShelfGeometry::shelfRect(panel, 24, false), QRectF(1440 + 960 - 115, 0, 230, 58));
    // The panel reaches 50 points below the open shelf.
    EXPECT_EQ(panel.bottom() - ShelfGeometry::shelfRect(panel, 24, true).bottom(), 50);
    EXPECT_EQ(ShelfGeometry::toastAnchor(QRectF(100, 0, 780, 342)), QPointF(490, 350));
}

TEST(ShelfGeometry, ZonesAroundTheShelfAndTheStrip)
{
    const QRect sensor = ShelfGeometry::sensorFrame(kShelfPrimary);
    EXPECT_EQ(sensor, QRect(590, 0, 260, 2));
    const QRectF collapsed(605, 0, 230, 58);
    // The strip is wider than the collapsed shelf: the zone spans it, 20 wider on each side, 8 lower.
    EXPECT_EQ(ShelfGeometry::dwellZone(collapsed, sensor), QRectF(570, -8, 300, 74));
    EXPECT_EQ(ShelfGeometry::leaveZone(QRectF(330, 0, 780, 348), sensor), QRectF(314, -16, 812, 380));
}

struct OutlineCase {
    const char* name;
    QSizeF size;
    double radius;
    NotchOutline expected;
};

class NotchOutlineFit : public testing::TestWithParam<OutlineCase> { };

TEST_P(NotchOutlineFit, FlareAndRadiusFitTheRectangle)
{
    const OutlineCase& c = GetParam();
    EXPECT_EQ(NotchOutline::fit(c.size, 14, c.radius), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotchOutlineFit,
    testing::Values(OutlineCase { "open", { 808, 342 }, 28, { 14, 28 } },
        OutlineCase { "peek", { 258, 58 }, 17, { 14, 17 } },
        // Hidden: the height less the flare limits the radius.
        OutlineCase { "hidden", { 166, 24 }, 17, { 14, 10 } },
        // Narrow: the flare is a quarter of the width, and no height is left for a corner.
        OutlineCase { "narrow", { 40, 10 }, 17, { 10, 0 } },
        // Lower than the flare: no negative radius.
        OutlineCase { "flat", { 200, 6 }, 17, { 14, 0 } }),
    [](const testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

} // namespace
