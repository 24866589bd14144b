/*
 * Checks where a toast appears, how long it stays and what its window lets through. The controller
 * gets fakes for the platform, the scheduler and the screens, so a test sets the pointer and
 * screens first, calls show(), then advances time by hand. Two things end separately: the
 * presentation stops being shown first, and the panel is hidden only after a further delay. The
 * last test covers the state object alone, without a controller.
 */
#include "dock/StackedWindow.h"
#include "dock/ToastController.h"

#include "support/FakeFloatingWindows.h"
#include "support/FakeScheduler.h"
#include "support/FakeScreenLayout.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvelle::FloatingWindows;
using quorvelle::ToastController;
using quorvelle::ToastState;

namespace {

class ToastControllerTest : public testing::Test {
protected:
    ToastControllerTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The second rectangle of the first screen starts 25 lower than the first one; on the
        // second screen the two are equal.
        screens.areas = { { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) },
            { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080) } };
        screens.pointerAt = QPointF(700, 400);
        toast = std::make_unique<ToastController>(engine, platform, scheduler, screens);
    }

    QQmlEngine engine;
    testing_support::FakeFloatingWindows platform;
    testing_support::FakeScheduler scheduler;
    testing_support::FakeScreenLayout screens;
    // Declared last, so the controller is destroyed before the engine and the fakes it was built
    // with.
    std::unique_ptr<ToastController> toast;
};

TEST_F(ToastControllerTest, ShowsAtTheTopOfThePointersScreenAndLeavesAfterOnePointFourSeconds)
{
    // The view is made by the first toast, not with the controller.
    EXPECT_EQ(toast->panel().content(), nullptr);
    screens.pointerAt = QPointF(2000, 500);
    toast->show("Copied the translation", std::nullopt, "translate");
    ASSERT_NE(toast->panel().content(), nullptr);
    // The pointer's screen runs from x 1440 to 3360, so its middle is 2400; less half the width of
    // 420 that gives 2190. The top is 6 below the screen's top edge at 0.
    EXPECT_EQ(toast->panel().frame(), QRect(2190, 6, 420, 90));
    EXPECT_EQ(toast->state().title(), "Copied the translation");
    EXPECT_EQ(toast->state().systemImage(), "translate");
    scheduler.advance(100ms);
    EXPECT_TRUE(toast->presentation().isShown());

    // 100 + 1299 = 1399 ms, one short of the limit; the next millisecond reaches 1400. The panel
    // outlasts that and is checked 360 ms later.
    scheduler.advance(1299ms);
    EXPECT_TRUE(toast->presentation().isShown());
    scheduler.advance(1ms);
    EXPECT_FALSE(toast->presentation().isShown());
    scheduler.advance(360ms);
    EXPECT_FALSE(toast->panel().isVisible());
}

TEST_F(ToastControllerTest, ANewerToastRestartsTheCount)
{
    toast->show("First", std::nullopt, "checkmark.circle.fill");
    scheduler.advance(1000ms);
    toast->show("Second", QStringLiteral("detail"), "star.fill");
    EXPECT_EQ(toast->state().title(), "Second");
    EXPECT_EQ(toast->generation(), 2);

    // Passes 1400 ms, where the first toast's count would have ended. A count left running from it
    // would hide the second toast here.
    scheduler.advance(1399ms); // 2.399 s after the first
    EXPECT_TRUE(toast->presentation().isShown());
    EXPECT_TRUE(toast->panel().isVisible());
    scheduler.advance(1ms);
    EXPECT_FALSE(toast->presentation().isShown());
}

TEST_F(ToastControllerTest, TopEdgeCentredOnAGivenPoint)
{
    toast->show("Copied", std::nullopt, "doc.on.clipboard", QPointF(500, 300));
    // 500 less half the width of 420 is 290; the given y is the top edge itself, without the gap
    // of 6.
    EXPECT_EQ(toast->panel().frame().topLeft(), QPoint(290, 300));
}

TEST_F(ToastControllerTest, WithNoScreenTheToastStaysWhereItWas)
{
    toast->show("One", std::nullopt, "checkmark.circle.fill", QPointF(500, 300));
    screens.areas.clear();
    // No point is given this time, so the place has to come from a screen, and there is none: the
    // frame of the first toast stays.
    toast->show("Two", std::nullopt, "checkmark.circle.fill");
    EXPECT_EQ(toast->panel().frame().topLeft(), QPoint(290, 300));
}

TEST_F(ToastControllerTest, NeverTakesFocusOrClicks)
{
    toast->show("Copied", std::nullopt, "checkmark.circle.fill");
    const Qt::WindowFlags flags = toast->panel().window().flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    ASSERT_EQ(platform.preparations.size(), 1);
    EXPECT_EQ(platform.preparations[0].role, FloatingWindows::Role::Toast);
    EXPECT_FALSE(platform.preparations[0].activate);
    // Above the shelf, whose window holds the place just below its outline where it confirms a pick.
    EXPECT_GT(toast->panel().level(), quorvelle::StackedWindow::shelfLevel);
}

TEST(ToastState, ADetailOfNothingDiffersFromAnEmptyOne)
{
    ToastState state;
    QSignalSpy detail(&state, &ToastState::detailChanged);
    QSignalSpy title(&state, &ToastState::titleChanged);
    EXPECT_FALSE(state.hasDetail());
    EXPECT_EQ(state.systemImage(), "checkmark.circle.fill");

    state.setDetail(QString());
    EXPECT_TRUE(state.hasDetail());
    state.setDetail(QString());
    state.setDetail(std::nullopt);
    EXPECT_FALSE(state.hasDetail());
    // Of three calls two are changes: from no detail to an empty one, and back to none. Setting
    // the empty detail again sends nothing.
    EXPECT_EQ(detail.count(), 2);

    state.setTitle("A");
    state.setTitle("A");
    EXPECT_EQ(title.count(), 1);
}

} // namespace
