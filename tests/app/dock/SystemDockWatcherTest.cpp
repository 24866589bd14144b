/*
 * Feeds the watcher pointer positions, screens and times by hand, so no test has to wait. The
 * outcome is read both as the current state and as the list of reported changes.
 */
#include "dock/SystemDockWatcher.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using quorvelle::SystemDockWatcher;

namespace {

TEST(SystemDockWatcher, NeverShowingUntilSampled)
{
    SystemDockWatcher watcher;
    EXPECT_FALSE(watcher.isShowing());
}

TEST(SystemDockWatcher, SamplesThePointerOnItsOwnScreenAndReportsEachChangeOnce)
{
    // The second screen is 180 taller, so (1000, 1000) lies on neither.
    const QList<pellandrine::ScreenArea> screens { { QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900) },
        { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080) } };
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
    SystemDockWatcher watcher;
    QList<bool> changes;
    watcher.onChange = [&](bool showing) { changes.append(showing); };

    watcher.sample(QPointF(2000, 1079), screens, start); // the bottom row of the taller second screen
    watcher.sample(QPointF(2000, 1078), screens, start.addMSecs(33));
    EXPECT_EQ(changes, QList<bool> { true });
    // Between the displays (below the shorter first one): no sample at all, the state stays.
    watcher.sample(QPointF(1000, 1000), screens, start.addMSecs(66));
    watcher.sample(QPointF(1000, 1000), screens, start.addMSecs(5000));
    EXPECT_TRUE(watcher.isShowing());

    watcher.sample(QPointF(2000, 500), screens, start.addMSecs(6000));
    // Two samples half a second apart; the list shows one change by the end of both, not which
    // sample made it.
    watcher.sample(QPointF(2000, 500), screens, start.addMSecs(6500));
    EXPECT_EQ(changes, (QList<bool> { true, false }));
}

} // namespace
