/*
 * Drives a timeline with a fake clock and scheduler and checks which moments it draws: one tick at
 * once, then ticks on whole multiples of its interval. Whether it runs depends on an activity flag
 * that items inherit through their visual parents, so the fixture puts the timeline's tile under a
 * host and the tests switch the host. The last test checks that inheritance by itself, with no
 * timeline.
 */
#include "dock/LiveTimeline.h"
#include "dock/WidgetEnvironment.h"

#include "support/FakeClock.h"
#include "support/FakeScheduler.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvelle::LiveTimeline;
using quorvelle::WidgetEnvironment;
using quorvelle::WidgetEnvironmentAttached;

namespace {

// The attached type is known once the module has been imported by an engine, as in the application.
void importModule()
{
    // Both statics are set up on the first call, so the import runs once for the whole process and
    // later calls cost nothing.
    static QQmlEngine engine;
    static const bool imported = [] {
        QQmlComponent component(&engine);
        component.setData("import Quorvelle\nimport QtQml\nQtObject {}\n", QUrl());
        delete component.create();
        return true;
    }();
    (void)imported;
}

WidgetEnvironmentAttached* environmentOf(QQuickItem* item)
{
    importModule();
    // The true asks for the attached object to be created if the item has none yet, so a test can
    // read or set the flag on a plain item.
    return qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(item, true));
}

class LiveTimelineTest : public testing::Test {
protected:
    LiveTimelineTest()
    {
        // Starts 250 ms past a whole second, so the immediate tick can be told from the ticks on
        // multiples.
        clock.current = QDateTime(QDate(2026, 12, 12), QTime(10, 15, 30, 250), QTimeZone::utc());
        tile.setParentItem(&host);
    }

    // A timeline in `tile`, as QML makes one.
    std::unique_ptr<LiveTimeline> timelineOf(double interval)
    {
        importModule();
        auto timeline = std::make_unique<LiveTimeline>(clock, scheduler, &tile);
        timeline->classBegin();
        timeline->setInterval(interval);
        // The spy has to exist before the component completes, because the first tick is sent
        // during completion and would otherwise be missed.
        ticks = std::make_unique<QSignalSpy>(timeline.get(), &LiveTimeline::dateChanged);
        timeline->componentComplete();
        return timeline;
    }
    [[nodiscard]] static QDateTime at(int h, int m, int s, int ms = 0)
    {
        return QDateTime(QDate(2026, 12, 12), QTime(h, m, s, ms), QTimeZone::utc());
    }

    testing_support::FakeClock clock;
    // Holds a pointer to the clock, so advancing the scheduler moves the time too. The clock is
    // declared first and so outlives it.
    testing_support::FakeScheduler scheduler { &clock };
    QQuickItem host;
    QQuickItem tile;
    std::unique_ptr<QSignalSpy> ticks;
};

TEST_F(LiveTimelineTest, TicksAtOnceThenOnWholeMultiples)
{
    auto timeline = timelineOf(60);
    EXPECT_EQ(timeline->date(), at(10, 15, 30, 250));
    EXPECT_EQ(ticks->size(), 1);
    // 10:15:30.250 plus 29.7 s is 10:15:59.950, just short of the minute. The next 100 ms cross
    // it, and the date is the exact minute, not 50 ms past it.
    scheduler.advance(29700ms);
    EXPECT_EQ(ticks->size(), 1);
    scheduler.advance(100ms);
    EXPECT_EQ(timeline->date(), at(10, 16, 0));
    scheduler.advance(120s);
    EXPECT_EQ(timeline->date(), at(10, 18, 0));
    // The first tick, then 10:16, 10:17 and 10:18.
    EXPECT_EQ(ticks->size(), 4);
}

TEST_F(LiveTimelineTest, AHiddenHostPausesItAfterOneTick)
{
    environmentOf(&host)->setWidgetsActive(false);
    auto timeline = timelineOf(1);
    EXPECT_FALSE(timeline->isActive());
    EXPECT_EQ(ticks->size(), 1);
    scheduler.advance(10s);
    EXPECT_EQ(ticks->size(), 1);
    // A paused timeline leaves nothing scheduled, so it causes no wake-ups while hidden.
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // Shown again: it ticks at once and then on whole seconds.
    environmentOf(&host)->setWidgetsActive(true);
    EXPECT_TRUE(timeline->isActive());
    // The ten hidden seconds are not made up for: there is one tick for the present moment,
    // 10:15:40.250.
    EXPECT_EQ(ticks->size(), 2);
    EXPECT_EQ(timeline->date(), at(10, 15, 40, 250));
    scheduler.advance(750ms);
    EXPECT_EQ(timeline->date(), at(10, 15, 41));
    EXPECT_EQ(ticks->size(), 3);

    // Hidden: one more tick, and none after it.
    environmentOf(&host)->setWidgetsActive(false);
    EXPECT_EQ(ticks->size(), 4);
    scheduler.advance(5s);
    EXPECT_EQ(ticks->size(), 4);
}

TEST_F(LiveTimelineTest, AStartOnAMultipleIsNotDrawnTwice)
{
    // The immediate tick already falls on a multiple here, so the next one belongs a full second
    // later.
    clock.current = at(10, 15, 0);
    auto timeline = timelineOf(1);
    scheduler.advance(999ms);
    EXPECT_EQ(ticks->size(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(ticks->size(), 2);
    EXPECT_EQ(timeline->date(), at(10, 15, 1));
}

TEST_F(LiveTimelineTest, AfterAStallOnlyTheLatestMomentIsDrawn)
{
    auto timeline = timelineOf(1);
    // The machine sleeps for an hour between two ticks.
    clock.advance(3600);
    // The clock alone jumped, to 11:15:30.250, without running the scheduler. One more second
    // brings a single tick at 11:15:31, not one for each of the 3600 seconds slept through.
    scheduler.advance(1s);
    EXPECT_EQ(ticks->size(), 2);
    EXPECT_EQ(timeline->date(), at(11, 15, 31));
}

TEST(WidgetEnvironmentTest, ItemsInheritFromTheNearestAncestorThatSetsIt)
{
    QQuickItem bar;
    QQuickItem entry;
    QQuickItem tile;
    QQuickItem gallery;
    // The tile sits under the entry, and the entry and the gallery are siblings under the bar.
    entry.setParentItem(&bar);
    tile.setParentItem(&entry);
    gallery.setParentItem(&bar);

    // Read first, set afterwards (QML binds in no fixed order).
    WidgetEnvironmentAttached* fromTile = environmentOf(&tile);
    EXPECT_TRUE(fromTile->widgetsActive());
    QSignalSpy changes(fromTile, &WidgetEnvironmentAttached::widgetsActiveChanged);
    environmentOf(&bar)->setWidgetsActive(false);
    EXPECT_FALSE(fromTile->widgetsActive());
    // The gallery is not an ancestor of the tile, so its value must not reach it. That leaves two
    // changes for the spy: the bar's false and then its true.
    environmentOf(&gallery)->setWidgetsActive(true);
    EXPECT_FALSE(fromTile->widgetsActive());
    environmentOf(&bar)->setWidgetsActive(true);
    EXPECT_TRUE(fromTile->widgetsActive());
    EXPECT_EQ(changes.size(), 2);

    // Moved under the gallery, which sets its own value.
    environmentOf(&bar)->setWidgetsActive(false);
    // The entry moves, not the tile, so the tile must notice a new parent further up the chain.
    entry.setParentItem(&gallery);
    EXPECT_TRUE(fromTile->widgetsActive());
    // Without a value of its own the gallery inherits again, and the tile gets the bar's false
    // through it.
    environmentOf(&gallery)->resetWidgetsActive();
    EXPECT_FALSE(fromTile->widgetsActive());
}

} // namespace
