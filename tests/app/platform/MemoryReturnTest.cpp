#include "platform/MemoryReturn.h"

#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;

// A window put away is followed, a moment later, by what frees the script objects of its views: on
// the main thread, once per window hidden, and not while the window shows.
TEST(MemoryReturnTest, AHiddenWindowIsFollowedByTheReleaseOnTheMainThread)
{
    int released = 0;
    bool onMainThread = true;
    const std::unique_ptr<QObject> watch(MemoryReturn::afterHiddenWindows(*QCoreApplication::instance(), [&] {
        ++released;
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }));
    QWindow window;
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(2500);
    EXPECT_EQ(released, 0) << "released while the window shows";
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return released == 1; }, 10000));
    EXPECT_TRUE(onMainThread);
}
