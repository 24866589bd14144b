/*
 * Checks two QML items, PressStyle and PopOnTap, by setting their properties from C++ and reading
 * back scale and opacity. Except in the rendering test, a ManualAnimationDriver moves the
 * animations on by fixed steps, so a value can be expected at an exact point of a spring or a
 * keyframe run. Each test loads its item through a ViewHarness, whose collected messages explain a
 * failed load.
 */
#include "support/ManualAnimationDriver.h"
#include "support/ViewHarness.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using testing_support::ManualAnimationDriver;
using testing_support::ViewHarness;

namespace {

// The label's holder and the darkening veil of a PressStyle.
struct PressParts {
    QQuickItem* label;
    QQuickItem* veil;
};

// Relies on the order of the style's children: holder first, veil second. A missing child comes
// back as null, so a veil that is not null means the label is there too.
PressParts parts(QQuickItem* style)
{
    const auto children = style->childItems();
    return { children.value(0), children.value(1) };
}

TEST(PressStyle, ShrinksAndDarkensWhileHeldThenSpringsBack)
{
    ViewHarness harness;
    ManualAnimationDriver driver;
    QQuickItem* style = harness.load(
        QStringLiteral("PressStyle { pressScale: 0.9; Rectangle { width: 80; height: 40; color: \"#4a90d9\" } }"));
    ASSERT_NE(style, nullptr) << harness.messages().join('\n').toStdString();
    const PressParts p = parts(style);
    ASSERT_NE(p.veil, nullptr);
    EXPECT_EQ(style->implicitWidth(), 80);

    style->setProperty("pressed", true);
    // The lowest scale is kept at each step because the settled value of 0.9 can't show the
    // overshoot below it.
    double smallest = 1;
    for (int t = 0; t < 600; t += 16) {
        driver.step(16);
        smallest = std::min(smallest, p.label->scale());
    }
    EXPECT_NEAR(p.label->scale(), 0.9, 1e-3);
    EXPECT_NEAR(p.veil->opacity(), 0.06, 1e-3);
    EXPECT_EQ(p.veil->scale(), p.label->scale());
    // A bouncy spring: it overshoots a little on the way down.
    EXPECT_LT(smallest, 0.895);

    style->setProperty("pressed", false);
    driver.step(600);
    EXPECT_NEAR(p.label->scale(), 1.0, 1e-3);
    EXPECT_NEAR(p.veil->opacity(), 0.0, 1e-3);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    delete style;
}

TEST(PressStyle, AtScaleOneOnlyTheDarkeningRemains)
{
    ViewHarness harness;
    ManualAnimationDriver driver;
    QQuickItem* style = harness.load(QStringLiteral("PressStyle { pressScale: 1; Text { text: \"Copy\" } }"));
    ASSERT_NE(style, nullptr) << harness.messages().join('\n').toStdString();
    style->setProperty("pressed", true);
    for (int t = 0; t < 600; t += 16) {
        driver.step(16);
        // Compared exactly at every step, since a spring that ran and came back would pass a check
        // made only at the end.
        EXPECT_EQ(parts(style).label->scale(), 1.0);
    }
    EXPECT_NEAR(parts(style).veil->opacity(), 0.06, 1e-3);
    delete style;
}

TEST(PressStyle, Renders)
{
    ViewHarness harness;
    // From the Text, the three parents are the Rectangle, the label's holder and the PressStyle,
    // so another item between them would break the lookup of pressed.
    QQuickItem* row = harness.load(QStringLiteral(R"(Row {
        spacing: 16; padding: 16
        Repeater {
            model: [false, true]
            PressStyle {
                required property bool modelData
                pressed: modelData; pressScale: 0.9; cornerRadius: 12
                Rectangle {
                    width: 120; height: 44; radius: 12; color: "#3a3a3c"
                    Text { anchors.centerIn: parent; color: "white"; text: parent.parent.parent.pressed ? "Pressed" : "Released" }
                }
            }
        }
    })"));
    ASSERT_NE(row, nullptr) << harness.messages().join('\n').toStdString();
    // The rows' entrance settles before the picture.
    QTest::qWait(600);
    // The row needs 16 + 120 + 16 + 120 + 16 = 288 by 16 + 44 + 16 = 76, so both tiles fit.
    EXPECT_FALSE(harness.render(row, QStringLiteral("press-style"), QSize(300, 76)).isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

class PopOnTapTest : public testing::Test {
protected:
    void SetUp() override
    {
        tile = harness.load(QStringLiteral("Item { id: tile; width: 50; height: 50; property int count: 5\n PopOnTap { "
                                           "target: tile; trigger: tile.count } }"));
        ASSERT_NE(tile, nullptr) << harness.messages().join('\n').toStdString();
    }
    void TearDown() override
    {
        // Deleted before the messages are read, so a warning raised while the tile goes away fails
        // the test too.
        delete tile;
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    }

    ViewHarness harness;
    ManualAnimationDriver driver;
    QQuickItem* tile = nullptr;
};

TEST_F(PopOnTapTest, NothingWhenFirstShownNorForAnEqualValue)
{
    driver.step(500);
    EXPECT_EQ(tile->scale(), 1.0);
    // Writing the value already held emits no change signal, so the trigger binding doesn't run
    // again.
    tile->setProperty("count", 5);
    driver.step(100);
    EXPECT_EQ(tile->scale(), 1.0);
}

TEST_F(PopOnTapTest, ADifferentValuePopsOnceThroughItsKeyframes)
{
    tile->setProperty("count", 6);
    driver.step(70);
    EXPECT_NEAR(tile->scale(), 0.84, 1e-6);
    // Steps add up from the change: 70 is the low point, 230 the high one, 350 on the way back,
    // 470 at rest.
    driver.step(160);
    EXPECT_NEAR(tile->scale(), 1.08, 1e-6);
    driver.step(120);
    EXPECT_GT(tile->scale(), 1.0);
    driver.step(120);
    EXPECT_NEAR(tile->scale(), 1.0, 1e-6);
    driver.step(500);
    EXPECT_EQ(tile->scale(), 1.0);
}

TEST_F(PopOnTapTest, AChangeDuringAPopStartsItAgain)
{
    tile->setProperty("count", 6);
    driver.step(150);
    tile->setProperty("count", 7);
    // Had the first pop simply run on, it would be at 220 here, close to its high point of 1.08,
    // not at the low one.
    driver.step(70);
    EXPECT_NEAR(tile->scale(), 0.84, 1e-6);
    driver.step(400);
    EXPECT_NEAR(tile->scale(), 1.0, 1e-6);
}

} // namespace
