#include "clipboard/NotchShape.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>

#include <gtest/gtest.h>

using quorvelle::NotchShape;

namespace {

struct NotchShapeCase {
    const char* name;
    QRectF rect;
    double bottomRadius;
    // What the outline must come to: the flare and the bottom corners' radius fitted to the rectangle.
    double f;
    double r;
};

class NotchShapePath : public testing::TestWithParam<NotchShapeCase> { };

// The points the outline runs through: its start, and the end of every line and curve.
QList<QPointF> notchShapeCorners(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const bool lastOfCurve = e.type == QPainterPath::CurveToDataElement
            && (i + 1 == path.elementCount() || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement || lastOfCurve)
            points.append(QPointF(e.x, e.y));
    }
    return points;
}

TEST_P(NotchShapePath, RunsFromTheFlaresDownTheWallsAroundTheBottomCorners)
{
    const NotchShapeCase c = GetParam();
    const QPainterPath path = NotchShape::outline(c.rect, 14, c.bottomRadius);
    const double minX = c.rect.left(), maxX = c.rect.right(), minY = c.rect.top(), maxY = c.rect.bottom();
    const double f = c.f, r = c.r;
    QList<QPointF> expected { { minX, minY }, { minX + f, minY + f }, { minX + f, maxY - r }, { minX + f + r, maxY },
        { maxX - f - r, maxY }, { maxX - f, maxY - r }, { maxX - f, minY + f }, { maxX, minY } };
    // Segments of no length (a corner of radius 0, a wall of no height) leave no point of their own.
    const auto distinct = [](QList<QPointF> points) {
        points.erase(std::unique(points.begin(), points.end()), points.end());
        if (points.size() > 1 && points.last() == points.first())
            points.removeLast();
        return points;
    };
    EXPECT_EQ(distinct(notchShapeCorners(path)), distinct(expected));

    if (maxY - r > minY + f) {
        // As wide as the rectangle along the top, f narrower along the walls below the flares.
        EXPECT_EQ(path.boundingRect(), c.rect);
        const double wallY = (minY + f + maxY - r) / 2;
        EXPECT_FALSE(path.contains(QPointF(minX + f - 0.5, wallY)));
        EXPECT_TRUE(path.contains(QPointF(minX + f + 0.5, wallY)));
        EXPECT_FALSE(path.contains(QPointF(maxX - f + 0.5, wallY)));
    }

    if (r > 0) {
        // The bottom corners are quadratic curves: halfway along, the bottom-left one passes
        // through (f + r/4, maxY - r/4), well outside where a circular arc of radius r would run.
        const QPointF half(minX + f + r / 4, maxY - r / 4);
        EXPECT_TRUE(path.contains(half + QPointF(0.3, -0.3)));
        EXPECT_FALSE(path.contains(half + QPointF(-0.3, 0.3)));
        const QPointF mirrored(maxX - f - r / 4, maxY - r / 4);
        EXPECT_TRUE(path.contains(mirrored + QPointF(-0.3, -0.3)));
        EXPECT_FALSE(path.contains(mirrored + QPointF(0.3, 0.3)));
    } else {
        // Square bottom corners.
        EXPECT_TRUE(path.contains(QPointF(minX + f + 0.2, maxY - 0.2)));
    }
}

// The content's clip lies wholly inside the outline (its edges sampled all round, so no corner of
// it reaches past a flare or a bottom curve), and gives up no more than the corners need.
TEST_P(NotchShapePath, ContentClipLiesInsideTheOutlineBetweenTheWalls)
{
    const NotchShapeCase c = GetParam();
    const QRectF clip = NotchShape::contentRect(c.rect, 14, c.bottomRadius);
    const double minX = c.rect.left(), maxX = c.rect.right(), minY = c.rect.top(), maxY = c.rect.bottom();
    ASSERT_FALSE(clip.isEmpty());
    const QPainterPath path = NotchShape::outline(c.rect, 14, c.bottomRadius);
    // Inside, a hair in from each sampled point of the clip's edge (the top edge is the outline's).
    const QRectF inner = clip.adjusted(0.01, 0.01, -0.01, -0.01);
    for (int i = 0; i <= 100; ++i) {
        const double t = i / 100.0;
        for (const QPointF p : { QPointF(inner.left() + t * inner.width(), inner.top()),
                 QPointF(inner.left() + t * inner.width(), inner.bottom()),
                 QPointF(inner.left(), inner.top() + t * inner.height()),
                 QPointF(inner.right(), inner.top() + t * inner.height()) })
            ASSERT_TRUE(path.contains(p)) << p.x() << "," << p.y();
    }
    // The corner of the clip is a point from the curve: the anti-aliased edge and no more.
    const QPointF curve(minX + c.f + c.r / 4, maxY - c.r / 4);
    EXPECT_NEAR(clip.left(), curve.x() + 1, 1e-9);
    EXPECT_NEAR(clip.bottom(), curve.y() - 1, 1e-9);
    EXPECT_NEAR(clip.right(), maxX - c.f - c.r / 4 - 1, 1e-9);
    EXPECT_EQ(clip.top(), minY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NotchShapePath,
    testing::Values(NotchShapeCase { "open", QRectF(21, 0, 808, 24 + 318), 28, 14, 28 },
        NotchShapeCase { "peek", QRectF(296, 0, 258, 24 + 34), 17, 14, 17 },
        NotchShapeCase { "hidden", QRectF(342, 0, 166, 24), 17, 14, 10 },
        // Halfway through the opening springs.
        NotchShapeCase { "opening", QRectF(183, 0, 484, 24 + 176), 22.5, 14, 22.5 },
        NotchShapeCase { "narrow", QRectF(0, 0, 40, 10), 17, 10, 0 },
        NotchShapeCase { "lowerThanTheFlare", QRectF(0, 0, 120, 9), 17, 14, 0 }),
    [](const testing::TestParamInfo<NotchShapeCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Wholly see-through, the outline leaves its picture out; shown again, it is drawn as it stands
// then, with what changed meanwhile, not as it last was.
TEST(NotchShapeDrawing, ShownAgainItDrawsTheOutlineAsItStandsNow)
{
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(300, 120);
    quorvelle::NotchShape shape(window.contentItem());
    shape.setSize(QSizeF(300, 120));
    shape.setFlare(10);
    shape.setBottomRadius(10);
    shape.setOutlineWidth(200);
    shape.setOutlineHeight(80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto colourAt = [&](int x, int y) { return QColor(window.grabWindow().pixel(x, y)); };
    // Inside the narrow outline, and inside the wide one only.
    const QPoint middle(150, 40);
    const QPoint wideOnly(75, 40);
    EXPECT_EQ(colourAt(middle.x(), middle.y()), QColor(Qt::black));
    EXPECT_EQ(colourAt(wideOnly.x(), wideOnly.y()), QColor(Qt::black));

    shape.setOpacity(0);
    EXPECT_EQ(colourAt(middle.x(), middle.y()), QColor(Qt::white));
    shape.setOutlineWidth(100);
    shape.setOpacity(1);
    EXPECT_EQ(colourAt(middle.x(), middle.y()), QColor(Qt::black));
    EXPECT_EQ(colourAt(wideOnly.x(), wideOnly.y()), QColor(Qt::white));
}

} // namespace
