#include "support/ViewHarness.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using testing_support::ViewHarness;

namespace {

// A stand-in tile with each kind of animation a tile uses: a Behavior, an animation a handler
// starts, one that repeats for ever, and a Repeater's delegates with Behaviors of their own.
const char* const kGatedTile = R"(
    Item {
        id: host

        property bool live: false
        property real value: 0
        property int rows: 0
        readonly property real follower: tile.follower
        readonly property real rolled: tile.rolled
        readonly property real pulse: tile.pulse
        readonly property real rowFollower: rows > 0 && repeater.itemAt(0) ? repeater.itemAt(0).follower : -1

        function roll() { rollAnimation.restart(); }

        Item {
            id: tile

            property real follower: host.value
            property real rolled: 0
            property real pulse: 1

            Behavior on follower { NumberAnimation { duration: 400 } }
            NumberAnimation { id: rollAnimation; target: tile; property: "rolled"; from: 0; to: 1; duration: 400 }
            SequentialAnimation on pulse {
                running: host.value > 0
                loops: Animation.Infinite
                NumberAnimation { to: 0.2; duration: 300 }
                NumberAnimation { to: 1; duration: 300 }
            }
            Repeater {
                id: repeater

                model: host.rows
                Item {
                    property real follower: host.value
                    Behavior on follower { NumberAnimation { duration: 400 } }
                }
            }
        }

        AnimationGate { target: tile; active: host.live }
    })";

TEST(AnimationGateTest, ClosedNothingAnimatesAndOpenedEverythingDoesAgain)
{
    ViewHarness harness;
    std::unique_ptr<QQuickItem> host(harness.load(QString::fromLatin1(kGatedTile)));
    ASSERT_NE(host, nullptr) << harness.messages().join('\n').toStdString();
    // It closes once the tile is complete, on the next turn of the loop.
    QTest::qWait(20);

    // Closed: a Behavior's change stands at once, a started animation is finished on the next turn
    // of the loop, and the endless one that starts rests where it is.
    host->setProperty("value", 1.0);
    EXPECT_DOUBLE_EQ(host->property("follower").toDouble(), 1.0);
    QMetaObject::invokeMethod(host.get(), "roll");
    // A turn of the loop in which a closed gate must not animate.
    QTest::qWait(20);
    EXPECT_DOUBLE_EQ(host->property("rolled").toDouble(), 1.0);
    // A turn of the loop in which a closed gate must not animate.
    QTest::qWait(20);
    const double resting = host->property("pulse").toDouble();
    // Time in which the resting pulse must not move.
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(host->property("pulse").toDouble(), resting);

    // A delegate made while closed is closed too.
    host->setProperty("rows", 1);
    // A turn of the loop in which the new row is made.
    QTest::qWait(20);
    host->setProperty("value", 2.0);
    EXPECT_DOUBLE_EQ(host->property("rowFollower").toDouble(), 2.0);

    // Opened: the same changes animate, and the endless one goes on.
    host->setProperty("live", true);
    host->setProperty("value", 3.0);
    // Part way through the animation: moving, not yet there.
    QTest::qWait(100);
    EXPECT_GT(host->property("follower").toDouble(), 2.0);
    EXPECT_LT(host->property("follower").toDouble(), 3.0);
    EXPECT_LT(host->property("rowFollower").toDouble(), 3.0);
    QMetaObject::invokeMethod(host.get(), "roll");
    // Part way through the roll: moving, not yet there.
    QTest::qWait(100);
    EXPECT_LT(host->property("rolled").toDouble(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->property("pulse").toDouble() != resting; }, 1000));
}

} // namespace
