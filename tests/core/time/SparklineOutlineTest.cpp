/*
 * Checks how a list of values becomes the drawing steps of a sparkline, and how a scale is chosen
 * for one or more lists. Points are spread evenly over the width, with 0 at the bottom edge and
 * the maximum at the top. Curves run between the midpoints of neighbouring points, and a filled
 * area adds the way back along the bottom.
 */
#include <PellandrineCore/time/SparklineOutline.h>

#include <gtest/gtest.h>

using pellandrine::SparklineOutline;
using OutlineStep = SparklineOutline::Step;

namespace {

const QRectF chart(0, 0, 126, 26);

TEST(SparklineOutline, SmoothedThroughTheMidpoints)
{
    // The points are (0, 26), (63, 0) and (126, 26). Curves end at the midpoints and use the
    // points as controls, so the line bends towards the peak at (63, 0) without reaching it.
    const QList<OutlineStep> expected{{OutlineStep::move, {0, 26}, {}},
                               {OutlineStep::quad, {31.5, 13}, {0, 26}},
                               {OutlineStep::quad, {94.5, 13}, {63, 0}},
                               {OutlineStep::line, {126, 26}, {}}};
    EXPECT_EQ(SparklineOutline::of({0, 1, 0}, 1, false, chart), expected);
    // The area closes along the bottom edge.
    QList<OutlineStep> area = expected;
    area.append({{OutlineStep::line, {126, 26}, {}}, {OutlineStep::line, {0, 26}, {}}, {OutlineStep::close, {}, {}}});
    EXPECT_EQ(SparklineOutline::of({0, 1, 0}, 1, true, chart), area);
}

TEST(SparklineOutline, TooFewPointsOrNoScaleDrawNothing)
{
    EXPECT_TRUE(SparklineOutline::of({}, 1, false, chart).isEmpty());
    EXPECT_TRUE(SparklineOutline::of({0.5}, 1, true, chart).isEmpty());
    EXPECT_TRUE(SparklineOutline::of({0.2, 0.9}, 0, false, chart).isEmpty());
    EXPECT_TRUE(SparklineOutline::of({0.2, 0.9}, -1, false, chart).isEmpty());
    // Two points: a straight segment; the processor history from 20 % to 90 % of the height.
    const QList<OutlineStep> two = SparklineOutline::of({0.2, 0.9}, 1, false, chart);
    ASSERT_EQ(two.size(), 3);
    EXPECT_EQ(two.first().to, QPointF(0, 26 - 0.2 * 26));
    EXPECT_EQ(two.last().to, QPointF(126, 26 - 0.9 * 26));
    // The single curve ends halfway and a line does the rest, hence three steps.
    EXPECT_EQ(two[1].to, (two.first().to + two.last().to) / 2);
}

TEST(SparklineOutline, ValuesAboveTheMaximumTouchTheTop)
{
    // Unclamped, 2 would land at y = 25 - 2 * 20 = -15, above the rectangle.
    const QList<OutlineStep> steps = SparklineOutline::of({0, 2}, 1, false, QRectF(10, 5, 100, 20));
    EXPECT_EQ(steps.last().to, QPointF(110, 5));
    EXPECT_EQ(steps.first().to, QPointF(10, 25));
}

TEST(SparklineOutline, ScaleOfTheCharts)
{
    EXPECT_DOUBLE_EQ(SparklineOutline::scale({{0.2, 0.9}}, 1.0), 1);
    // A given scale is kept even when the values exceed it.
    EXPECT_DOUBLE_EQ(SparklineOutline::scale({{5}}, 0.5), 0.5);
    // Without a given scale the largest value of all lists counts, but at least 1, so empty or
    // all-zero lists do not yield a 0 that would draw nothing.
    EXPECT_DOUBLE_EQ(SparklineOutline::scale({{}, {}}, std::nullopt), 1);
    EXPECT_DOUBLE_EQ(SparklineOutline::scale({{0, 0}, {0}}, std::nullopt), 1);
    EXPECT_DOUBLE_EQ(SparklineOutline::scale({{100, 900}, {300}}, std::nullopt), 900);
    EXPECT_DOUBLE_EQ(SparklineOutline::scale({{0.5}}, std::nullopt), 1);
}

} // namespace
