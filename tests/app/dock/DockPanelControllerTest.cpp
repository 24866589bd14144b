#include "dock/DockPanelController.h"
#include "shell/WidgetContext.h"

#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"
#include "dock/AppSettings.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockEdge;

namespace {

// One 1920 x 1080 screen with nothing reserving space; the bar's panel, empty, is 112 x 128.
class DockPanelControllerTest : public testing::Test {
protected:
    DockPanelControllerTest()
    {
        fakes.screens().areas = { { QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080) } };
        fakes.screens().pointerAt = { 960, 500 };
        const Platform& p = fakes.platform;
        settings = std::make_unique<AppSettings>(*p.defaults);
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        context = std::make_unique<WidgetContext>(*model);
        // The panel's placement is checked on an empty bar: entries that draw no tile.
        QList<pellandrine::Profile> bare = model->profiles();
        for (pellandrine::Profile& profile : bare)
            profile.items = { pellandrine::DockItem::makeWidget(QStringLiteral("weather")) };
        model->setProfiles(bare);
        engine.addImportPath(QStringLiteral("qrc:/"));
        dock = std::make_unique<DockPanelController>(
            DockPanelController::Services {
                engine, fakes.floatingWindows(), fakes.scheduler(), fakes.screens(), fakes.displays(), fakes.clock(),
                &fakes.pointerMotion() },
            *settings, *model, *context);
        dock->onMaxLength = [this](double length) { maxLengths.append(length); };
        // As the application's content tracking does first of all.
        dock->scheduleRefit();
        settle();
    }
    ~DockPanelControllerTest() override { dock.reset(); }

    // Runs queued re-runs and the steps due within `time`.
    void settle(std::chrono::milliseconds time = 0ms)
    {
        QCoreApplication::processEvents();
        fakes.scheduler().advance(time);
        QCoreApplication::processEvents();
        fakes.scheduler().runPending();
    }
    FakeEdgeStrip& strip() { return *fakes.floatingWindows().strips.first(); }
    void pointerTo(QPointF p) { fakes.screens().pointerAt = p; }
    // One edge check after `time` has passed.
    void tickAfter(std::chrono::milliseconds time)
    {
        settle(time);
        dock->edgeTick();
    }
    [[nodiscard]] bool shown() { return dock->presentation().isShown(); }
    // Milliseconds until the check the bar asked for; none when it asked for none.
    [[nodiscard]] std::optional<qint64> nextCheckIn()
    {
        const auto due = dock->nextCheckDue();
        return due ? std::optional(fakes.clock().now().msecsTo(*due)) : std::nullopt;
    }
    // Moves time on to the check the bar asked for, which its timer runs; false when none was
    // asked for.
    bool runNextCheck()
    {
        const auto in = nextCheckIn();
        if (!in)
            return false;
        fakes.scheduler().advance(std::chrono::milliseconds(std::max<qint64>(0, *in)));
        return true;
    }
    // Reveals the bar from the edge with the pointer on it, over the bar's own window.
    void revealUnderThePointer()
    {
        pointerTo({ 960, 1060 });
        fakes.pointerMotion().overOwnWindow = true;
        strip().enter();
        ASSERT_TRUE(nextCheckIn()) << "a check right after the reveal";
        // Which its timer runs meanwhile.
        fakes.scheduler().advance(100ms);
        ASSERT_TRUE(shown());
    }

    TempHome home;
    FakePlatform fakes { home };
    QQmlEngine engine;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<DockPanelController> dock;
    QList<double> maxLengths;
};

TEST_F(DockPanelControllerTest, HiddenItWaitsAtTheEdgeWithoutPolling)
{
    ASSERT_NE(dock->view(), nullptr);
    EXPECT_FALSE(dock->panel().isVisible());
    EXPECT_FALSE(dock->isFollowingPointer());
    EXPECT_TRUE(dock->isWatchingEdge());
    EXPECT_TRUE(strip().orderedIn);
    EXPECT_EQ(strip().frame, QRect(0, 1077, 1920, 3));
    // Fitted to the empty bar and placed 8 points above the screen's bottom.
    EXPECT_EQ(dock->panel().frame(), QRect(904, 960, 112, 128));
    EXPECT_EQ(dock->barFrame(), QRectF(952, 1056, 16, 16));
}

TEST_F(DockPanelControllerTest, RevealedAtTheEdgeAndHiddenMoreThanHalfASecondAfterLeaving)
{
    pointerTo({ 300, 1079 });
    strip().enter();
    settle(100ms);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(dock->panel().isVisible());
    EXPECT_TRUE(dock->isFollowingPointer());
    EXPECT_FALSE(strip().orderedIn);

    // 10 points above the bar is still the hot zone.
    pointerTo({ 960, 1046 });
    tickAfter(2s);
    EXPECT_FALSE(dock->outsideSince());
    // Away, and back within half a second: it stays.
    pointerTo({ 960, 500 });
    tickAfter(33ms);
    EXPECT_TRUE(dock->outsideSince());
    tickAfter(400ms);
    pointerTo({ 960, 1060 });
    tickAfter(33ms);
    EXPECT_FALSE(dock->outsideSince());
    // Away for good: still there at 0.5 s, gone just after.
    pointerTo({ 960, 500 });
    tickAfter(33ms);
    tickAfter(500ms);
    EXPECT_TRUE(shown());
    tickAfter(34ms);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(dock->isFollowingPointer());
    EXPECT_TRUE(strip().orderedIn);
    settle(1s);
    EXPECT_FALSE(dock->panel().isVisible());
}

TEST_F(DockPanelControllerTest, PeeksTogglesAndOpenPopoversHoldIt)
{
    dock->peek(8);
    settle(100ms);
    EXPECT_TRUE(shown());
    for (int i = 0; i < 7; ++i)
        tickAfter(1s);
    EXPECT_TRUE(shown());
    tickAfter(1s); // the peek is over: the pointer is seen outside from now on
    tickAfter(501ms);
    EXPECT_FALSE(shown());

    bool popoverOpen = true;
    dock->isHoldingOpen = [&] { return popoverOpen; };
    strip().enter();
    tickAfter(5s);
    tickAfter(5s);
    EXPECT_TRUE(shown());
    popoverOpen = false;
    tickAfter(33ms);
    tickAfter(501ms);
    EXPECT_FALSE(shown());

    dock->setToggledOpen(true);
    dock->setRevealed(true);
    dock->updateVisibility();
    tickAfter(5s);
    tickAfter(5s);
    EXPECT_TRUE(shown());
}

TEST_F(DockPanelControllerTest, AtRestUnderThePointerNothingIsCheckedUntilTheServerReportsAMove)
{
    revealUnderThePointer();
    EXPECT_TRUE(fakes.pointerMotion().isWatched());
    EXPECT_EQ(nextCheckIn(), std::nullopt);
    const int reads = fakes.screens().pointerReads;
    fakes.scheduler().advance(10s);
    EXPECT_EQ(nextCheckIn(), std::nullopt);
    EXPECT_EQ(fakes.screens().pointerReads, reads);

    // A burst of moves is one check, within a tick.
    for (int i = 0; i < 20; ++i)
        fakes.pointerMotion().move();
    EXPECT_EQ(nextCheckIn(), 0) << "a move after a rest is checked at once";
    ASSERT_TRUE(runNextCheck());
    EXPECT_EQ(fakes.screens().pointerReads, reads + 1);
    fakes.pointerMotion().move();
    EXPECT_EQ(nextCheckIn(), 33) << "the moves that follow, at most once a tick";

    // The pointer leaves the window (a crossing is a report) and then the hot zone, and stands
    // still: the hide falls due half a second after leaving, with no further report.
    fakes.pointerMotion().overOwnWindow = false;
    pointerTo({ 960, 500 });
    fakes.pointerMotion().move();
    int checks = 0;
    while (shown() && checks < 100 && runNextCheck())
        ++checks;
    EXPECT_FALSE(shown());
    EXPECT_FALSE(dock->isFollowingPointer());
    EXPECT_FALSE(fakes.pointerMotion().isWatched());
    EXPECT_EQ(nextCheckIn(), std::nullopt);
    EXPECT_TRUE(strip().orderedIn);
}

// What a revealed bar asks for after a check, by where the pointer is and what holds the bar.
TEST_F(DockPanelControllerTest, OffItsWindowsTheBarAsksForThePointerSlowerWhileItStandsStill)
{
    const std::optional<qint64> none;
    const struct {
        const char* what;
        QPointF pointer;
        bool overOwnWindow;
        bool stillForASecond;
        bool popoverOpen;
        bool toggledOpen;
        std::optional<qint64> next;
    } cases[] = {
        { "on the bar's window", { 960, 1060 }, true, true, false, false, none },
        { "in the hot zone above the bar, moving", { 960, 1046 }, false, false, false, false, 33 },
        { "in the hot zone above the bar, still", { 960, 1046 }, false, true, false, false, 250 },
        { "over a popover that holds the bar", { 960, 500 }, true, true, true, false, 250 },
        { "toggled open by the hot key", { 960, 500 }, false, true, false, true, none },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        revealUnderThePointer();
        bool popoverOpen = c.popoverOpen;
        dock->isHoldingOpen = [&popoverOpen] { return popoverOpen; };
        if (c.toggledOpen) {
            dock->setToggledOpen(true);
            dock->updateVisibility();
        }
        pointerTo(c.pointer);
        fakes.pointerMotion().overOwnWindow = c.overOwnWindow;
        fakes.pointerMotion().move();
        dock->edgeTick();
        if (c.stillForASecond) {
            fakes.scheduler().advance(1s);
            dock->edgeTick();
        }
        EXPECT_EQ(nextCheckIn(), c.next);
        EXPECT_TRUE(shown());

        // Back to a hidden bar for the next case.
        popoverOpen = false;
        dock->isHoldingOpen = [] { return false; };
        dock->setToggledOpen(false);
        dock->setRevealed(false);
        dock->clearOutsideSince();
        dock->updateVisibility();
        fakes.scheduler().advance(1s);
        ASSERT_FALSE(shown());
    }
}

TEST_F(DockPanelControllerTest, RevealedWithThePointerAwayItHidesWithoutAMoveAndAPeekLastsItsTime)
{
    // The hot key's reveal (not toggled) and a peek, both with the pointer far away and still.
    pointerTo({ 960, 500 });
    dock->setRevealed(true);
    dock->updateVisibility();
    fakes.scheduler().advance(100ms);
    ASSERT_TRUE(shown());
    int checks = 0;
    while (shown() && checks < 20 && runNextCheck())
        ++checks;
    EXPECT_FALSE(shown());
    EXPECT_LE(checks, 8) << "a still pointer is asked for 4 times a second after the first second";

    dock->peek(6);
    fakes.scheduler().advance(100ms);
    ASSERT_TRUE(shown());
    EXPECT_EQ(nextCheckIn(), 5900) << "during a peek only its end is checked";
    ASSERT_TRUE(runNextCheck());
    EXPECT_TRUE(shown());
    while (shown() && runNextCheck()) { }
    EXPECT_FALSE(shown());
}

TEST_F(DockPanelControllerTest, AlwaysVisibleShowsItAndStopsWatching)
{
    settings->setBarAlwaysVisible(true);
    settle(100ms);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(dock->isFollowingPointer());
    EXPECT_FALSE(dock->isWatchingEdge());
    EXPECT_FALSE(strip().orderedIn);

    settings->setBarAlwaysVisible(false);
    settle(100ms);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(strip().orderedIn);
}

TEST_F(DockPanelControllerTest, AnotherEdgeMovesPanelStripAndLimit)
{
    maxLengths.clear();
    settings->setDockEdge(DockEdge::left);
    settle();
    settle();
    EXPECT_EQ(strip().frame, QRect(0, 0, 3, 1080));
    ASSERT_FALSE(maxLengths.isEmpty());
    EXPECT_EQ(maxLengths.last(), 1040);
    // The empty bar beside the left edge: 16 + 16 + 96 wide, 48 + 16 + 48 high, its bar 8 points in.
    EXPECT_EQ(dock->panel().frame(), QRect(-8, 484, 128, 112));
    EXPECT_EQ(dock->barFrame(), QRectF(8, 532, 16, 16));
    EXPECT_EQ(dock->view()->property("edge").toString(), "left");
}

TEST_F(DockPanelControllerTest, AScaledBarIsWhatThePanelAndItsBarFrameHold)
{
    // Shorter than the empty bar's own padding: drawn at 10 / 16.
    context->barLimits().setMaxLength(10);
    settle();
    EXPECT_DOUBLE_EQ(dock->view()->property("fitScale").toDouble(), 0.625);
    // Along the bar the panel is no longer than the screen the limit stands for (the limit and the
    // 40 points kept free), its bar in the middle.
    EXPECT_EQ(dock->panel().frame().size(), QSize(50, 122));
    // The hot zone and the popovers' anchor are the bar as drawn, 8 points above the edge.
    EXPECT_EQ(dock->barFrame(), QRectF(955, 1062, 10, 10));
}

TEST_F(DockPanelControllerTest, TheBarsCustomizeCommandReachesTheApplication)
{
    int toggles = 0;
    dock->toggleCustomize = [&] { ++toggles; };
    ASSERT_TRUE(QMetaObject::invokeMethod(dock->view(), "customizeRequested"));
    EXPECT_EQ(toggles, 1);
}

// Brought out by its hot key, the bar takes the keyboard; hidden again (Escape in the bar, or the
// hot key) it hands the keyboard back to the window that had it, unless another window has taken it
// meanwhile (a tile's panel), which keeps it. The pointer never gives the bar the keyboard.
TEST_F(DockPanelControllerTest, TheHotKeysBarTakesTheKeyboardAndHandsItBack)
{
    QWindow& window = dock->panel().window();
    const auto acceptsFocus = [&] { return !(window.flags() & Qt::WindowDoesNotAcceptFocus); };
    strip().enter();
    settle(100ms);
    ASSERT_TRUE(shown());
    EXPECT_FALSE(acceptsFocus()) << "revealed by the pointer";
    EXPECT_FALSE(fakes.floatingWindows().preparations.last().activate);
    dock->setRevealed(false);
    dock->updateVisibility();
    settle(1s);
    ASSERT_FALSE(shown());

    fakes.floatingWindows().keyboardHolder = 42;
    dock->setOpenByHotKey(true);
    settle(100ms);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(acceptsFocus());
    EXPECT_TRUE(dock->takesKeyboard());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActive(); }, 2000)) << "the bar was not made active";
    ASSERT_TRUE(QMetaObject::invokeMethod(dock->view(), "dismissRequested"));
    settle(1s);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(acceptsFocus());
    EXPECT_EQ(fakes.floatingWindows().keyboardGivenTo, QList<std::uint64_t>{42});

    fakes.floatingWindows().keyboardHolder = 7;
    dock->setOpenByHotKey(true);
    settle(100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActive(); }, 2000)) << "the bar was not made active again";
    emit dock->panel().resignedKey();
    EXPECT_TRUE(acceptsFocus()) << "open by its hot key, the bar takes the keyboard back from a tile's panel";
    dock->setOpenByHotKey(false);
    settle(1s);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(acceptsFocus());
    EXPECT_EQ(fakes.floatingWindows().keyboardGivenTo, QList<std::uint64_t>{42}) << "given back past the window that took it";
}

TEST_F(DockPanelControllerTest, TheContextMenusAreMadeAtTheFirstRightClickAndActOnTheBar)
{
    QQuickItem* view = dock->view();
    // Making the bar makes no menu: the platform module they need is loaded at the first one.
    EXPECT_EQ(view->property("menus").value<QObject*>(), nullptr);

    int toggles = 0;
    dock->toggleCustomize = [&] { ++toggles; };
    const QString itemID = model->activeProfile()->items.first().id.toString(QUuid::WithoutBraces);
    // Chooses `text` in the menu `name` as opened by a right-click, or by the keys beside `target`.
    const auto choose = [&](const char* name, const QString& text, QQuickItem* target = nullptr) {
        if (target)
            ASSERT_TRUE(QMetaObject::invokeMethod(view, "openMenuBeside", Q_ARG(QVariant, QString::fromLatin1(name)),
                                                  Q_ARG(QVariant, QVariant::fromValue(target))));
        else
            ASSERT_TRUE(QMetaObject::invokeMethod(view, "openMenu", Q_ARG(QVariant, QString::fromLatin1(name))));
        auto* menus = view->property("menus").value<QObject*>();
        ASSERT_NE(menus, nullptr);
        auto* menu = menus->property(name).value<QObject*>();
        ASSERT_NE(menu, nullptr);
        QObject* chosen = nullptr;
        for (QObject* item : menu->findChildren<QObject*>()) {
            if (item->property("text").toString() == text)
                chosen = item;
        }
        ASSERT_NE(chosen, nullptr) << name << " has no \"" << qPrintable(text) << "\"";
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(QMetaObject::invokeMethod(chosen, "triggered"));
    };

    choose("barMenu", QStringLiteral("Customize Bar…"));
    EXPECT_EQ(toggles, 1);
    QObject* const made = view->property("menus").value<QObject*>();

    view->setProperty("menuItemID", itemID);
    choose("entryMenu", QStringLiteral("Remove from Bar"));
    EXPECT_TRUE(model->activeProfile()->items.isEmpty());
    choose("entryMenu", QStringLiteral("Customize Bar…"));
    EXPECT_EQ(toggles, 2);
    choose("barMenu", QStringLiteral("Customize Bar…"), view->findChild<QQuickItem*>(QStringLiteral("bar")));
    EXPECT_EQ(toggles, 3);
    EXPECT_EQ(view->property("menus").value<QObject*>(), made) << "the menus are made once";
}

} // namespace
