/*
 * Drives a real QML popover window against fake platform, scheduler and screen layout objects,
 * checking where it opens, when its content exists and what it reports. The fixture builds the
 * controller from a small QML component, and the tests call show, hide or toggle, then read the
 * panel, the presentation and the list of reports. Entry and exit steps move with the fake
 * scheduler, so tests advance it by hand. The glide and focus changes depend on the real event
 * loop, so those tests wait in real time.
 */
#include "dock/DockPopoverController.h"

#include "support/FakeFloatingWindows.h"
#include "support/FakeScheduler.h"
#include "support/FakeScreenLayout.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using pellandrine::DockEdge;
using quorvelle::DockPopoverController;
using quorvelle::FloatingWindows;

namespace {

// Content with a transparent margin: it draws a card 20 points in from the sides and names it as the
// part of the popover that takes clicks.
const char* const kContent = R"(
import QtQuick
import Quorvelle
Item {
    required property Presentation presentation
    property string greeting
    property Item inputItem: card
    Rectangle { id: card; x: 20; y: 10; width: parent.width - 40; height: parent.height - 20; color: "#333" }
}
)";

class DockPopoverControllerTest : public testing::Test {
protected:
    DockPopoverControllerTest()
    {
        // The modules are found among the resources, as the application finds them.
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The import path must be set before this call, because compiling the text resolves its
        // import of Quorvelle.
        component.setData(kContent, QUrl(QStringLiteral("qrc:/test/PopoverContent.qml")));
        // The second rectangle leaves out the top 25 points of the screen: 25 + 875 = 900.
        screens.areas = { { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) } };
        popover = std::make_unique<DockPopoverController>(
            platform, scheduler, screens, component, QVariantMap { { "greeting", "hello" } }, QSize(620, 320));
        // Reports are kept in order, so a test can tell a repeated or missing report from a
        // correct final state.
        popover->onVisibilityChange = [this](bool visible) { reports.append(visible); };
    }

    // Runs the presentation's steps through the exit.
    void settle() { scheduler.advance(1000ms); }
    // The content is the first child of the first item in the window. Null means that either level
    // is empty, which is how the tests recognise a popover without content.
    [[nodiscard]] QQuickItem* contentItem() const
    {
        const auto items = popover->panel().window().contentItem()->childItems();
        return items.isEmpty() || items.first()->childItems().isEmpty() ? nullptr : items.first()->childItems().first();
    }

    QQmlEngine engine;
    // Declared after the engine it points to, so it is destroyed before it. The popover below
    // follows the component and the fakes for the same reason.
    QQmlComponent component { &engine };
    testing_support::FakeFloatingWindows platform;
    testing_support::FakeScheduler scheduler;
    testing_support::FakeScreenLayout screens;
    std::unique_ptr<DockPopoverController> popover;
    QList<bool> reports;
    const QRectF bar { 420, 820, 600, 64 };
};

TEST_F(DockPopoverControllerTest, ToggleOpensAndClosesAndReportsEach)
{
    // Stops here with the QML error if the content does not compile, instead of failing later on a
    // missing item.
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    popover->toggle(bar, DockEdge::bottom, true);
    settle();
    EXPECT_TRUE(popover->presentation().isShown());
    EXPECT_TRUE(popover->panel().isVisible());
    // Centred on the bar and 8 points above it: x = 420 + 300 - 310 = 410, y = 820 - 8 - 320 =
    // 492.
    EXPECT_EQ(popover->panel().frame(), QRect(410, 492, 620, 320));

    popover->toggle(bar, DockEdge::bottom, true);
    settle();
    EXPECT_FALSE(popover->presentation().isShown());
    EXPECT_FALSE(popover->panel().isVisible());
    EXPECT_EQ(reports, (QList<bool> { true, false }));

    // Hiding a closed popover reports nothing.
    popover->hide();
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(DockPopoverControllerTest, OpensAsAFloatingPopoverThatTakesFocusOnlyWhenAsked)
{
    popover->show(bar, DockEdge::bottom, false);
    settle();
    ASSERT_EQ(platform.preparations.size(), 1);
    EXPECT_EQ(platform.preparations[0].role, FloatingWindows::Role::Popover);
    EXPECT_FALSE(platform.preparations[0].activate);
    const Qt::WindowFlags flags = popover->panel().window().flags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Even when shown without activation, the window can still accept focus. The choice travels in
    // the platform preparation, not in a window flag.
    EXPECT_FALSE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(popover->panel().window().color(), QColor(Qt::transparent));
    popover->hide();
    settle();

    popover->show(bar, DockEdge::left, true, std::nullopt, QSize(340, 420));
    ASSERT_EQ(platform.preparations.size(), 2);
    EXPECT_TRUE(platform.preparations[1].activate);
    // The size given to show replaces the 620 by 320 given to the constructor.
    EXPECT_EQ(popover->panel().frame().size(), QSize(340, 420));
}

TEST_F(DockPopoverControllerTest, ShowingAnOpenPopoverElsewhereGlidesWithoutEnteringAgain)
{
    popover->show(bar, DockEdge::bottom, false);
    settle();
    const int generation = popover->presentation().generation();

    popover->show(QRectF(8, 300, 64, 300), DockEdge::left, false);
    // An unchanged generation shows that the move did not start a second entrance.
    EXPECT_EQ(popover->presentation().generation(), generation);
    EXPECT_EQ(reports, QList<bool> { true });
    EXPECT_EQ(popover->panel().frame().topLeft(), QPoint(410, 492)); // still where it was: it glides
    // Beside a left bar the popover sits 8 points to its right, centred on its height: x = 8 + 64
    // + 8 = 80, y = 300 + 150 - 160 = 290. The wait runs the event loop, which the glide needs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover->panel().frame().topLeft() == QPoint(80, 290); }, 2000));
}

TEST_F(DockPopoverControllerTest, ContentExistsOnlyWhileOnScreenAndIsBuiltFreshEachTime)
{
    EXPECT_EQ(contentItem(), nullptr);
    popover->show(bar, DockEdge::bottom, true);
    // A QPointer turns null when the item is destroyed, so the test can tell real destruction from
    // mere removal from the window.
    QPointer<QQuickItem> first = contentItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("greeting").toString(), "hello");
    EXPECT_EQ(first->property("presentation").value<QObject*>(), &popover->presentation());
    EXPECT_EQ(first->size(), QSizeF(620, 320));

    scheduler.runPending();
    popover->hide();
    scheduler.advance(300ms);
    EXPECT_EQ(contentItem(), first.data()); // still animating out
    scheduler.advance(100ms);
    EXPECT_EQ(contentItem(), nullptr);
    // The item has left the window by now, but its destruction may need further turns of the event
    // loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 1000));

    popover->show(bar, DockEdge::bottom, true);
    ASSERT_NE(contentItem(), nullptr);
}

TEST_F(DockPopoverControllerTest, TakesClicksOnlyWhereTheContentDrawsFromTheWindowsMaking)
{
    // A popover never shown has no window on the display: nothing made it for its input region.
    QQuickWindow& window = popover->panel().window();
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_FALSE(platform.inputRegions.contains(&window));
    popover->show(bar, DockEdge::bottom, true);
    ASSERT_NE(window.handle(), nullptr);
    // The region is the card's rectangle, not the window's: 620 - 40 = 580 wide and 320 - 20 = 300
    // high, at (20, 10). It is in place without any scheduler step after show.
    EXPECT_EQ(platform.inputRegions.value(&window), QRegion(20, 10, 580, 300));
}

TEST_F(DockPopoverControllerTest, ContentClosesItsOwnPopover)
{
    popover->show(bar, DockEdge::bottom, true);
    settle();
    // Invoked by name on the presentation, the same object the content receives as its required
    // property.
    QMetaObject::invokeMethod(&popover->presentation(), "requestDismiss");
    settle();
    EXPECT_FALSE(popover->panel().isVisible());
    EXPECT_EQ(reports, (QList<bool> { true, false }));
}

TEST_F(DockPopoverControllerTest, ClosesWhenAnotherWindowTakesTheFocus)
{
    popover->show(bar, DockEdge::bottom, true);
    settle();
    // The panel must hold the focus first, or there would be no loss of it to react to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover->panel().window()));

    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Checks the presentation rather than the panel, since the exit steps wait for the fake
    // scheduler, which is not advanced here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popover->presentation().isShown(); }, 5000));
    EXPECT_EQ(reports, (QList<bool> { true, false }));
}

TEST_F(DockPopoverControllerTest, StaysOpenWhenTheFocusComesBackAtOnce)
{
    popover->show(bar, DockEdge::bottom, true);
    settle();
    QWindow& panel = popover->panel().window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    // How X11 reports a panel closed while it had the keyboard and reopened at once: the late loss
    // of the earlier showing, then the gain of the new one.
    QSignalSpy changes(&panel, &QWindow::activeChanged);
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    panel.requestActivate();
    // Being active is not enough, as the panel starts out active. Two changes prove that the loss
    // and the gain both arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() >= 2 && panel.isActive(); }, 5000));
    // Time for a late change of activity that must not close the popover.
    QTest::qWait(500);
    EXPECT_TRUE(popover->presentation().isShown());
    EXPECT_EQ(reports, QList<bool> { true });
}

} // namespace
