#include "dock/kit/WindowHold.h"
#include "dock/kit/WindowOnDemand.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using quorvelle::WindowHold::set;
using quorvelle::WindowOnDemand;

namespace {

// A window made on demand that counts its makings, with an item inside it standing for its views.
class WindowOnDemandTest : public testing::Test {
protected:
    WindowOnDemandTest()
    {
        QObject::connect(&windows, &WindowOnDemand::closed, &windows, [this](QQuickWindow& window) {
            closedWindows.append(&window);
        });
    }

    QQuickWindow* open()
    {
        QQuickWindow* window = windows.make();
        if (window)
            window->show();
        return window;
    }
    // Lets the loop run what it deferred (the deletion of a closed window).
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    int made = 0;
    bool refuses = false;
    QPointer<QQuickItem> inside;
    QList<QQuickWindow*> closedWindows;
    WindowOnDemand windows { [this]() -> QQuickWindow* {
        if (refuses)
            return nullptr;
        ++made;
        auto* window = new QQuickWindow;
        window->resize(300, 200);
        inside = new QQuickItem(window->contentItem());
        return window;
    } };
};

// However it goes (closed by the user, hidden by its owner), a closed window is deleted with what it
// held, and the next opening makes a new one where the last one stood.
TEST_F(WindowOnDemandTest, AClosedWindowIsGivenBackAndTheNextIsMadeWhereItStood)
{
    struct Case {
        const char* name;
        std::function<void(QQuickWindow&)> close;
    };
    const Case cases[] = {
        { "closed", [](QQuickWindow& window) { window.close(); } },
        { "hidden", [](QQuickWindow& window) { window.hide(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = made;
        QPointer<QQuickWindow> window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(open(), window.data()) << "an open window is not made again";
        EXPECT_EQ(made, before + 1);
        window->setFramePosition(QPoint(70, 80));
        const QPointer<QQuickItem> held = inside;

        c.close(*window);
        EXPECT_EQ(windows.window(), nullptr);
        ASSERT_EQ(closedWindows.size(), 1);
        EXPECT_EQ(closedWindows.takeFirst(), window.data());
        settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(held.isNull());

        window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(made, before + 2);
        EXPECT_EQ(window->framePosition(), QPoint(70, 80));
        window->close();
        settle();
        closedWindows.clear();
    }
}

// A screen capture takes the window off the screen for a moment: that is no close.
TEST_F(WindowOnDemandTest, AHeldWindowIsKeptThroughItsHiding)
{
    QPointer<QQuickWindow> window = open();
    ASSERT_NE(window, nullptr);
    set(*window, true);
    window->hide();
    settle();
    EXPECT_EQ(windows.window(), window.data());
    EXPECT_TRUE(closedWindows.isEmpty());
    set(*window, false);
    window->show();
    EXPECT_EQ(open(), window.data());
    EXPECT_EQ(made, 1);

    // Its owner closing it while it is held off the screen gives it back all the same: nothing is
    // to come back.
    set(*window, true);
    window->hide();
    windows.close();
    EXPECT_EQ(windows.window(), nullptr);
    EXPECT_EQ(closedWindows.size(), 1);
    settle();
    EXPECT_TRUE(window.isNull());
}

// A window that cannot be made leaves nothing behind, and a later opening tries again.
TEST_F(WindowOnDemandTest, AWindowThatCannotBeMadeIsTriedAgainAtTheNextOpening)
{
    refuses = true;
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(windows.window(), nullptr);
    refuses = false;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(made, 1);
}

// Closed windows the loop has not deleted yet go with their owner: a quit that ends the loop
// first leaks none of them.
TEST(WindowOnDemandOwnerTest, WindowsClosedJustBeforeTheOwnerGoesAreDeletedWithIt)
{
    QPointer<QQuickWindow> closed;
    QPointer<QQuickWindow> open;
    {
        WindowOnDemand windows([] { return new QQuickWindow; });
        closed = windows.make();
        closed->show();
        closed->close();
        open = windows.make();
        open->show();
        ASSERT_NE(closed, open);
    }
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(open.isNull());
}

} // namespace
