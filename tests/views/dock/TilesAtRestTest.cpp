#include "dock/kit/AnimationPlayer.h"
#include "support/ManualAnimationDriver.h"
#include "support/ViewHarness.h"

#include <QtCore/QEasingCurve>
#include <QtGui/QColor>
#include <QtQml/QJSValue>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;
using testing_support::ManualAnimationDriver;
using testing_support::ViewHarness;

namespace {

// A tile at rest asks for no frame: its drawing moves only for a value it shows that changed, and
// stops once it has shown it. A frame here is a 16 ms tick of the animation driver in which what
// the tile draws (`drawn`, a property of the item named `part`) moved.
class TilesAtRestTest : public testing::Test {
protected:
    int framesOver(int milliseconds, QObject* part, const char* drawn)
    {
        int frames = 0;
        QVariant last = part->property(drawn);
        for (int t = 0; t < milliseconds; t += 16) {
            driver.step(16);
            const QVariant now = part->property(drawn);
            if (now != last)
                ++frames;
            last = now;
        }
        return frames;
    }

    ManualAnimationDriver driver;
    ViewHarness harness;
};

TEST_F(TilesAtRestTest, ARingOrChartMovesOncePerNewSampleAndThenRests)
{
    const QColor green("#30d158");
    const QVariantList twoPoints { QVariantList { 0.1, 0.2 } };
    struct Case {
        const char* type;
        QVariantMap properties;
        const char* input;
        // The item that draws the value (empty: the tile itself) and what moves in it.
        const char* part;
        const char* drawn;
        // A sample that draws the same as before, and one that draws differently.
        QVariant same;
        QVariant changed;
        // The longest the change may move: the ring's 0.45 s sweep, the chart's 0.6 s spring.
        int mostFrames;
    };
    const Case cases[] = {
        { "GaugeWidget", { { "title", "CPU" }, { "value", 0.3 }, { "tint", green } }, "value", "ring", "shownFraction", 0.3001, 0.6, 32 },
        { "Ring", { { "width", 32 }, { "height", 32 }, { "fraction", 0.3 }, { "color", green } }, "fraction", "", "shownFraction", 0.3001, 0.55, 32 },
        { "SeriesTile",
            { { "symbol", "waveform.path.ecg" }, { "title", "CPU" }, { "series", twoPoints },
                { "colors", QVariantList { green } }, { "maximum", 1 } },
            "series", "chart", "stretchX", QVariantList { QVariantList { 0.1, 0.25 } },
            QVariantList { QVariantList { 0.1, 0.2, 0.3 } }, 60 },
    };
    for (const Case& c : cases) {
        std::unique_ptr<QQuickItem> tile(harness.load(QString::fromLatin1(c.type), c.properties));
        ASSERT_NE(tile, nullptr) << c.type << harness.messages().join('\n').toStdString();
        QObject* part = *c.part ? tile->findChild<QObject*>(QString::fromLatin1(c.part)) : tile.get();
        ASSERT_NE(part, nullptr) << c.type;
        framesOver(1000, part, c.drawn);
        EXPECT_EQ(framesOver(3000, part, c.drawn), 0) << c.type << " at rest";
        tile->setProperty(c.input, c.same);
        EXPECT_EQ(framesOver(3000, part, c.drawn), 0) << c.type << " given a sample that draws the same";
        tile->setProperty(c.input, c.changed);
        const int moving = framesOver(3000, part, c.drawn);
        EXPECT_GT(moving, 0) << c.type << " given a new sample";
        EXPECT_LE(moving, c.mostFrames) << c.type << " given a new sample";
        EXPECT_EQ(framesOver(3000, part, c.drawn), 0) << c.type << " after the change";
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A ring's sweep follows its 0.45 s curve, yet stops once what is left of the way is under a
// quarter of a pixel: the curve's long settle would otherwise draw as many frames again for a
// change nobody sees, most for the small changes a monitor samples most often. Read from the
// ring's own plan for a sweep (its share of the 0.45 s and its curve), laid over the full curve.
TEST_F(TilesAtRestTest, ARingsSweepFollowsItsCurveAndEndsWhenTheRestCannotShow)
{
    std::unique_ptr<QQuickItem> ring(harness.load(QStringLiteral("Ring"), { { "width", 32 }, { "height", 32 } }));
    ASSERT_NE(ring, nullptr) << harness.messages().join('\n').toStdString();
    QEasingCurve full(QEasingCurve::BezierSpline);
    full.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.25, 1.0), QPointF(1, 1));
    struct Case {
        // How far the arc's end travels, in pixels.
        double travel;
        // The longest the sweep may take, in frames of 16 ms (the full curve: 28).
        int mostFrames;
    };
    const Case cases[] = { { 0.6, 5 }, { 2, 10 }, { 5, 14 }, { 60, 23 }, { 300, 26 } };
    for (const Case& c : cases) {
        QVariant plan;
        ASSERT_TRUE(QMetaObject::invokeMethod(ring.get(), "sweepUntilSettled", Q_RETURN_ARG(QVariant, plan),
            Q_ARG(QVariant, c.travel)));
        const QVariantMap tail = plan.value<QJSValue>().toVariant().toMap();
        const double time = tail.value("time").toDouble();
        const QVariantList points = tail.value("curve").toList();
        ASSERT_EQ(points.size(), 6) << c.travel;
        QEasingCurve cut(QEasingCurve::BezierSpline);
        cut.addCubicBezierSegment(QPointF(points[0].toDouble(), points[1].toDouble()),
            QPointF(points[2].toDouble(), points[3].toDouble()), QPointF(points[4].toDouble(), points[5].toDouble()));
        EXPECT_GT(time, 0) << c.travel;
        EXPECT_LE(time * 450 / 16, c.mostFrames) << c.travel;
        for (int step = 0; step <= 100; ++step) {
            const double s = step / 100.0;
            EXPECT_NEAR(c.travel * cut.valueForProgress(s), c.travel * full.valueForProgress(s * time), 0.26)
                << c.travel << " px at " << s * time * 450 << " ms";
        }
        // What is left of the full curve once it stops cannot show.
        EXPECT_LE(c.travel * (1 - full.valueForProgress(time)), 0.26) << c.travel;
        EXPECT_DOUBLE_EQ(cut.valueForProgress(1), 1) << c.travel;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The weather scene runs at 15 frames a second only with weather to show, and only while live.
TEST_F(TilesAtRestTest, TheWeatherIconMovesOnlyWithWeatherToShow)
{
    std::unique_ptr<QQuickItem> icon(harness.load(QStringLiteral("WeatherIcon")));
    ASSERT_NE(icon, nullptr) << harness.messages().join('\n').toStdString();
    auto* player = icon->findChild<AnimationPlayer*>(QStringLiteral("weatherPlayer"));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->isLoaded());
    EXPECT_FALSE(player->isPlaying()) << "before the first forecast";

    icon->setProperty("code", 61);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->framesPerSecond(), 15);

    icon->setProperty("code", QVariant());
    EXPECT_FALSE(player->isPlaying()) << "the forecast gone";
    const double time = player->time();
    EXPECT_EQ(framesOver(1000, player, "time"), 0);
    EXPECT_EQ(player->time(), time);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
