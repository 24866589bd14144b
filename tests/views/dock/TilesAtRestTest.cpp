#include "buddy/AnimationPlayer.h"
#include "support/ManualAnimationDriver.h"
#include "support/ViewHarness.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;
using testing_support::ManualAnimationDriver;
using testing_support::ViewHarness;

namespace {

// A tile at rest asks for no frame: an animation runs only for a value it shows that changed, and
// stops once it has shown it. The frames are the animation driver's 16 ms ticks while it runs (Qt
// Quick draws a frame for each while any animation runs).
class TilesAtRestTest : public testing::Test {
protected:
    int framesOver(int milliseconds)
    {
        int frames = 0;
        for (int t = 0; t < milliseconds; t += 16) {
            if (driver.isRunning())
                ++frames;
            driver.step(16);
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
        // A sample that draws the same as before, and one that draws differently.
        QVariant same;
        QVariant changed;
        // The longest the change may move: the ring's 0.45 s sweep, the chart's 0.6 s spring.
        int mostFrames;
    };
    const Case cases[] = {
        { "GaugeWidget", { { "title", "CPU" }, { "value", 0.3 }, { "tint", green } }, "value", 0.3001, 0.6, 32 },
        { "Ring", { { "width", 32 }, { "height", 32 }, { "fraction", 0.3 }, { "color", green } }, "fraction", 0.3001, 0.55, 32 },
        { "SeriesTile",
            { { "symbol", "waveform.path.ecg" }, { "title", "CPU" }, { "series", twoPoints },
                { "colors", QVariantList { green } }, { "maximum", 1 } },
            "series", QVariantList { QVariantList { 0.1, 0.25 } }, QVariantList { QVariantList { 0.1, 0.2, 0.3 } }, 60 },
    };
    for (const Case& c : cases) {
        std::unique_ptr<QQuickItem> tile(harness.load(QString::fromLatin1(c.type), c.properties));
        ASSERT_NE(tile, nullptr) << c.type << harness.messages().join('\n').toStdString();
        framesOver(1000);
        EXPECT_EQ(framesOver(3000), 0) << c.type << " at rest";
        tile->setProperty(c.input, c.same);
        EXPECT_EQ(framesOver(3000), 0) << c.type << " given a sample that draws the same";
        tile->setProperty(c.input, c.changed);
        const int moving = framesOver(3000);
        EXPECT_GT(moving, 0) << c.type << " given a new sample";
        EXPECT_LE(moving, c.mostFrames) << c.type << " given a new sample";
        EXPECT_EQ(framesOver(3000), 0) << c.type << " after the change";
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
    EXPECT_EQ(framesOver(1000), 0);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
