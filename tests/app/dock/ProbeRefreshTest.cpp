/*
 * Runs tile refreshes on a fake clock, so the moment of each call can be compared to the
 * millisecond. The fixture builds refreshes by hand with one shared ticker and scheduler;
 * advancing the scheduler moves the clock and runs what falls due. Each call is seen twice: as a
 * time in the test's list, through the signal, and as a count in a script variable, through the
 * action. Whether widgets are live is set on the host item and reaches the tiles as its children.
 */
#include "dock/ProbeRefresh.h"
#include "dock/RefreshTicker.h"
#include "dock/WidgetEnvironment.h"

#include "support/FakeClock.h"
#include "support/FakeScheduler.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvelle::ProbeRefresh;
using quorvelle::RefreshTicker;
using quorvelle::WidgetEnvironment;
using quorvelle::WidgetEnvironmentAttached;

namespace {

class ProbeRefreshTest : public testing::Test {
protected:
    ProbeRefreshTest()
    {
        // The attached type is known once the module has been imported, as in the application.
        QQmlComponent component(&engine);
        component.setData("import Quorvelle\nimport QtQml\nQtObject {}\n", QUrl());
        delete component.create();
        engine.evaluate("var refreshes = 0;");
        // Off a multiple of five on purpose: the first call comes at 3.200 and the next at 5.000,
        // 1.8 s later, so a plain five-second timer would not pass.
        clock.current = at(12, 0, 3, 200);
        tile.setParentItem(&host);
        other.setParentItem(&host);
    }

    // A refresh in `item`, as QML makes one; the moment of each call it makes goes to `calls`.
    std::unique_ptr<ProbeRefresh> refreshIn(QQuickItem* item, double interval, QList<QDateTime>& calls,
                                            bool withAction = true)
    {
        // Follows the QML order: properties are set between classBegin() and componentComplete().
        // The signal is connected before completion too, so the first call cannot be missed.
        // `calls` is held by reference and must outlive the refresh.
        auto refresh = std::make_unique<ProbeRefresh>(ticker, scheduler, item);
        refresh->classBegin();
        refresh->setInterval(interval);
        if (withAction)
            refresh->setAction(engine.evaluate("(function() { refreshes += 1; })"));
        QObject::connect(refresh.get(), &ProbeRefresh::refreshed, [this, &calls] { calls.append(clock.current); });
        refresh->componentComplete();
        return refresh;
    }
    WidgetEnvironmentAttached* environment()
    {
        return qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(&host, true));
    }
    [[nodiscard]] static QDateTime at(int h, int m, int s, int ms = 0)
    {
        return QDateTime(QDate(2026, 12, 12), QTime(h, m, s, ms), QTimeZone::utc());
    }
    int actionCalls() { return engine.evaluate("refreshes").toInt(); }

    QQmlEngine engine;
    // Order matters: the scheduler takes the clock's address and the ticker takes both, so each is
    // built after what it uses and destroyed before it.
    testing_support::FakeClock clock;
    testing_support::FakeScheduler scheduler{&clock};
    RefreshTicker ticker{clock, scheduler};
    QQuickItem host;
    QQuickItem tile;
    QQuickItem other;
};

TEST_F(ProbeRefreshTest, RefreshesWhenShownThenOnWholeMultiplesOfTheInterval)
{
    QList<QDateTime> calls;
    auto refresh = refreshIn(&tile, 5, calls);
    scheduler.runPending();
    scheduler.advance(7s);
    EXPECT_EQ(calls, (QList<QDateTime>{at(12, 0, 3, 200), at(12, 0, 5), at(12, 0, 10)}));
    EXPECT_EQ(actionCalls(), 3);
}

TEST_F(ProbeRefreshTest, TilesOfOneIntervalShareOneTimerAndTickTogether)
{
    QList<QDateTime> first;
    QList<QDateTime> second;
    QList<QDateTime> slow;
    auto a = refreshIn(&tile, 5, first);
    scheduler.advance(1500ms);
    auto b = refreshIn(&other, 5, second);
    // Made at 12:00:04.700. Its next multiple of 60 s is 12:01:00, beyond the 12:00:14.700 where
    // the test stops looking, so only its first call is listed.
    auto c = refreshIn(&other, 60, slow);
    EXPECT_EQ(ticker.timerCount(), 2);
    scheduler.advance(10s);
    EXPECT_EQ(first, (QList<QDateTime>{at(12, 0, 3, 200), at(12, 0, 5), at(12, 0, 10)}));
    EXPECT_EQ(second, (QList<QDateTime>{at(12, 0, 4, 700), at(12, 0, 5), at(12, 0, 10)}));
    EXPECT_EQ(slow, (QList<QDateTime>{at(12, 0, 4, 700)}));

    // The last tile of an interval stops its timer.
    c.reset();
    EXPECT_EQ(ticker.timerCount(), 1);
    a.reset();
    b.reset();
    EXPECT_EQ(ticker.timerCount(), 0);
    scheduler.advance(120s);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ProbeRefreshTest, NothingIsAskedWhileWidgetsAreNotLive)
{
    environment()->setWidgetsActive(false);
    QList<QDateTime> calls;
    auto refresh = refreshIn(&tile, 5, calls);
    scheduler.advance(60s);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(ticker.timerCount(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // Shown: at once, then on the multiples.
    environment()->setWidgetsActive(true);
    // From 12:01:03.200 to 12:01:05.200, which takes in one multiple of five. The next, 12:01:10,
    // is the one that hiding must cancel.
    scheduler.advance(2s);
    EXPECT_EQ(calls, (QList<QDateTime>{at(12, 1, 3, 200), at(12, 1, 5)}));

    // Hidden again: no call and no timer, not even the one that was due.
    environment()->setWidgetsActive(false);
    scheduler.advance(60s);
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ProbeRefreshTest, WithoutAnActionNothingIsCalled)
{
    QList<QDateTime> calls;
    auto refresh = refreshIn(&tile, 5, calls, false);
    scheduler.advance(20s);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(actionCalls(), 0);
}

TEST_F(ProbeRefreshTest, ATileThatLeavesDuringATickDoesNotStopTheOthers)
{
    QList<QDateTime> kept;
    QList<QDateTime> leaving;
    auto stays = refreshIn(&tile, 5, kept);
    std::unique_ptr<ProbeRefresh> goes = refreshIn(&other, 5, leaving);
    QObject::connect(stays.get(), &ProbeRefresh::refreshed, [&] {
        // This slot was connected after the one that fills `kept`, so the size already counts the
        // current call: 1 at 3.200, 2 at 5.000. The other refresh is thus destroyed inside the
        // 5.000 tick, before its own turn, and keeps its single call.
        if (kept.size() == 2)
            goes.reset();
    });
    scheduler.advance(7s);
    EXPECT_EQ(kept.size(), 3);
    EXPECT_EQ(leaving.size(), 1);
    EXPECT_EQ(ticker.timerCount(), 1);
}

} // namespace
