/*
 * Drives the pomodoro, stopwatch and water tiles, and the settings panes of two of them, through
 * real QML items and simulated clicks. The fixture builds the models over fake platform services
 * and puts them in a widget context; a test changes a model or clicks an item, then reads the
 * named child items back. Two kinds of time meet here: the tiles follow the wall clock, while the
 * models read a fake clock that a test sets, and timed phases end on a fake scheduler that it
 * advances.
 */
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/LiveTimeline.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "dock/WidgetSettingsState.h"
#include "focus/PomodoroTimer.h"
#include "focus/Stopwatch.h"
#include "focus/WaterTracker.h"
#include "dock/AppModel.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

// The timer models in a widget context, on a clock at the real time: the tiles' timelines tick on
// the wall clock. The wake timers wait on the fake scheduler, so a phase ends when the test says.
class FocusViewsTest : public testing::Test {
protected:
    FocusViewsTest()
    {
        // A fake clock left at another time would put the models' dates out of step with the wall
        // clock that the tiles count against.
        fakes.clock().current = QDateTime::currentDateTime();
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // The context takes ownership of each model. The accessors below dereference what it
        // holds, so all three must be adopted before a test uses them.
        context->adoptPomodoro(std::make_unique<PomodoroTimer>(PomodoroTimer::Services{
            *p.defaults, *p.clock, *p.wakeTimers, *p.notifications, *p.sounds}));
        context->adoptWater(std::make_unique<WaterTracker>(WaterTracker::Services{*p.defaults, *p.clock, *p.notifications}));
        context->adoptStopwatch(std::make_unique<Stopwatch>(*p.clock));
        context->setOpenSettings([this](DockWidget widget, const QUuid&) { opened.append(widget.rawValue()); });
    }
    ~FocusViewsTest() override
    {
        // This body runs before the members are destroyed, so a view without a parent goes while
        // the models it is bound to are still alive. A view with a parent is left to that parent.
        if (view && !view->parent())
            delete view;
    }

    QQuickItem* show(const QString& type, const QVariantMap& properties, QSize size, const QString& screenshot)
    {
        view = harness.load(type, properties);
        if (view)
            harness.render(view, screenshot, size);
        return view;
    }
    // Goes through the bar's dispatch, so the tile comes with the click that opens its settings;
    // show() with a widget's own type loads the bare tile.
    QQuickItem* showTile(const char* widget, QSize size)
    {
        return show("WidgetView",
            {{"widget", widget}, {"context", QVariant::fromValue(context.get())},
                {"itemID", QUuid::createUuid().toString(QUuid::WithoutBraces)}},
            size, QStringLiteral("focus-tile-") + QString::fromLatin1(widget));
    }
    QQuickItem* find(const QString& name) const { return itemNamed(view, name); }
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    void click(QQuickItem* item, QPointF at = {-1, -1}) const
    {
        // The default point is a marker for the middle of the item. Only x is tested, so a
        // negative x in a given point also means the middle.
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }
    // Saves the window the view is shown in once its animations have settled.
    void snapshot(const char* name, int settleMs = 500) const
    {
        // The animations settle before the picture.
        QTest::qWait(settleMs);
        EXPECT_TRUE(view->window()->grabWindow().save(
            ViewHarness::screenshotPath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
    PomodoroTimer& timer() { return *context->pomodoro(); }
    WaterTracker& water() { return *context->water(); }
    Stopwatch& stopwatch() { return *context->stopwatch(); }
    [[nodiscard]] QDateTime now() const { return QDateTime::currentDateTime(); }

    // Order matters for building and teardown: the fakes are made from the home, the model from
    // the fakes' services, the context from the model. Destruction runs the other way, with the
    // harness going before the context its views point into.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList opened;
    // The popover's state and time, for the panes; made before the harness, so the popover goes first.
    WidgetSettingsState state;
    FakeScheduler popoverScheduler;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(FocusViewsTest, PomodoroTileShowsEachPhaseInItsColour)
{
    ASSERT_NE(show("PomodoroWidget", {{"timer", QVariant::fromValue(&timer())}}, QSize(122, 56), "pomodoro-first"), nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 122);
    EXPECT_EQ(text("phase"), "Focus");
    EXPECT_EQ(text("remaining"), "25:00");
    EXPECT_EQ(find("phase")->property("color").value<QColor>(), QColor("#ff9f0a"));
    snapshot("pomodoro-paused");

    timer().toggle();
    // Taken between ticks, once the digits have rolled into place.
    QSignalSpy ticks(view->findChild<LiveTimeline*>(), &LiveTimeline::dateChanged);
    // The snapshot below waits 450 ms from this tick, less than the second between two readings,
    // so the picture is not taken while the digits change.
    ASSERT_TRUE(ticks.wait(1500));
    snapshot("pomodoro-running", 450);
    EXPECT_TRUE(text("remaining") == "24:59" || text("remaining") == "24:58") << text("remaining").toStdString();

    timer().skip();
    EXPECT_EQ(text("phase"), "Break");
    EXPECT_EQ(text("remaining"), "5:00");
    EXPECT_EQ(find("phase")->property("color").value<QColor>(), QColor("#30d158"));
    snapshot("pomodoro-break");

    // A focus phase ending by itself, the first of a cycle of one: a long break.
    timer().reset();
    timer().setSessionsUntilLongBreak(1);
    timer().toggle();
    // Nothing waits 25 real minutes: the phase's wake timer sits on the fake scheduler and fires
    // during this call. With one session to a cycle, the first finished focus already earns the
    // long break of 15 minutes.
    fakes.scheduler().advance(25min);
    EXPECT_EQ(text("phase"), "Long Break");
    EXPECT_EQ(text("remaining"), "15:00");
    snapshot("pomodoro-long-break");

    timer().reset();
    timer().setFocusMinutes(90);
    (void)QTest::qWaitFor([&] { return text("remaining") == "90:00"; }, 5000);
    EXPECT_EQ(text("remaining"), "90:00") << "minutes are not carried into hours";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusViewsTest, ThePomodoroControlsTapWinsOverTheTilesSettingsClick)
{
    ASSERT_NE(showTile("pomodoro", QSize(122, 56)), nullptr) << harness.messages().join('\n').toStdString();
    click(find("control"));
    EXPECT_TRUE(timer().isRunning());
    EXPECT_TRUE(opened.isEmpty());
    // The phase label takes no click itself, so this one reaches the tile and opens the settings;
    // the running timer must be left as it is.
    click(find("phase"));
    EXPECT_EQ(opened, QStringList{"pomodoro"});
    EXPECT_TRUE(timer().isRunning());
    click(find("control"));
    EXPECT_FALSE(timer().isRunning());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusViewsTest, StopwatchTicksFastOnlyWhileRunning)
{
    ASSERT_NE(show("StopwatchWidget", {{"stopwatch", QVariant::fromValue(&stopwatch())}}, QSize(116, 56), "stopwatch-first"), nullptr)
        << harness.messages().join('\n').toStdString();
    auto* timeline = view->findChild<LiveTimeline*>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(view->width(), 116);
    EXPECT_EQ(text("elapsed"), "0:00.0");
    // Intervals are in seconds: a stopwatch at rest needs no fast redraw, while a running one
    // ticks every 0.1 to move its tenths.
    EXPECT_EQ(timeline->interval(), 60);
    snapshot("stopwatch-zero");

    // 3599.9 seconds is the last tenth before the hour. From 3600 on the tenths give way to an
    // hours field, so 59:59.9 is followed by 1:00:00.
    stopwatch().setAccumulated(3599.9);
    (void)QTest::qWaitFor([&] { return text("elapsed") == "59:59.9"; }, 5000);
    EXPECT_EQ(text("elapsed"), "59:59.9");
    snapshot("stopwatch-59-59-9");
    stopwatch().setAccumulated(3600);
    (void)QTest::qWaitFor([&] { return text("elapsed") == "1:00:00"; }, 5000);
    EXPECT_EQ(text("elapsed"), "1:00:00");
    snapshot("stopwatch-one-hour");

    stopwatch().reset();
    click(find("toggle"));
    EXPECT_TRUE(stopwatch().isRunning());
    EXPECT_DOUBLE_EQ(timeline->interval(), 0.1);
    // Running on the wall clock: the text moves at least a tenth at a time.
    fakes.clock().current = now();
    // The click started the run at the fake clock's time, which dates from the fixture's
    // construction. Moving the start to the present keeps the time spent on the steps above out of
    // the elapsed text.
    stopwatch().setStartedAt(now());
    (void)QTest::qWaitFor([&] { return text("elapsed") != "0:00.0"; }, 5000);
    EXPECT_NE(text("elapsed"), "0:00.0");
    click(find("toggle"));
    EXPECT_FALSE(stopwatch().isRunning());
    EXPECT_EQ(timeline->interval(), 60);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusViewsTest, WaterTileDrainsAndTheDropAddsAGlass)
{
    water().setGoal(8);
    ASSERT_NE(show("WaterWidget", {{"water", QVariant::fromValue(&water())}}, QSize(140, 56), "water-first"), nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 140);
    // The interval began when the tracker was made, on the wall clock, as the half-way check below:
    // a loaded machine may show the tile a second or two later.
    EXPECT_TRUE(text("time") == "30:00" || text("time") == "29:59" || text("time") == "29:58") << text("time").toStdString();
    snapshot("water-full", 1200);

    water().setIntervalMinutes(2);
    // Half way through a two-minute interval: the clock of the tile is the wall clock.
    fakes.clock().current = now().addSecs(-60);
    // The glass restarts the interval at the fake clock's time, one minute ago, so 60 of its 120
    // seconds are left: 1:00, or a little less by the time the text is read.
    water().add(1);
    (void)QTest::qWaitFor([&] { return text("time") == "1:00" || text("time") == "0:59" || text("time") == "0:58"; }, 5000);
    EXPECT_TRUE(text("time") == "1:00" || text("time") == "0:59" || text("time") == "0:58") << text("time").toStdString();
    snapshot("water-half", 1200);

    // With the start ten minutes back, the two-minute interval has been over for eight; the tile
    // says so in words and shows no negative time.
    fakes.clock().current = now().addSecs(-600);
    water().add(1);
    (void)QTest::qWaitFor([&] { return text("time") == "Drink now"; }, 5000);
    EXPECT_EQ(text("time"), "Drink now");
    snapshot("water-drink-now", 1200);

    // The wave flows only while the tile is live.
    QQuickItem* wave = find("wave");
    ASSERT_NE(wave, nullptr);
    const double before = wave->x();
    (void)QTest::qWaitFor([&] { return wave->x() != before; }, 5000);
    EXPECT_NE(wave->x(), before);
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(false);
    const double stopped = wave->x();
    // Time in which a stopped wave must not move.
    QTest::qWait(120);
    EXPECT_EQ(wave->x(), stopped);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusViewsTest, TheDropsTapWinsOverTheTilesSettingsClick)
{
    ASSERT_NE(showTile("water", QSize(140, 56)), nullptr) << harness.messages().join('\n').toStdString();
    click(find("drop"));
    EXPECT_EQ(water().countToday(), 1);
    EXPECT_TRUE(opened.isEmpty());
    click(find("time"));
    EXPECT_EQ(opened, QStringList{"water"});
    EXPECT_EQ(water().countToday(), 1);
    (void)QTest::qWaitFor([&] { return text("count") == "1"; }, 5000);
    EXPECT_EQ(text("count"), "1");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The panes inside the widget settings popover, as a click on the tile opens them.
class FocusPanesTest : public FocusViewsTest {
protected:
    // Returns void because a failing ASSERT leaves the function without a value. The popover has a
    // scheduler of its own, so its opening can be run through without moving the timers of the
    // models.
    void openPane(DockWidget widget)
    {
        // As the tile's click opens it: the kind first, then the popover opens at that kind's size.
        state.setWidget(widget);
        view = harness.loadPopover("WidgetSettingsView",
            {{"settingsState", QVariant::fromValue(&state)}, {"context", QVariant::fromValue(context.get())}},
            WidgetSettingsState::size(widget), popoverScheduler);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        popoverScheduler.advance(200ms);
        harness.render(view, QStringLiteral("widget-settings-") + widget.rawValue(), WidgetSettingsState::size(widget),
                       "#3a3f4b", 600);
        ASSERT_NE(view->property("pane").value<QQuickItem*>(), nullptr);
    }
    // The steppers share the button names plus and minus, so the search starts at the named
    // stepper; from the whole view it could find another stepper's button.
    QQuickItem* stepperButton(const char* stepper, const char* button) const
    {
        return itemNamed(find(stepper), button);
    }

};

TEST_F(FocusPanesTest, PomodoroPaneEditsLengthsAndSkipsSilently)
{
    timer().toggle();
    // 12 * 60 + 26 = 746 seconds of the 1500 in a 25-minute phase, which leaves 754, or 12:34. The
    // timer is paused again before the pane opens, so the wall clock can't change that value.
    fakes.clock().advance(12 * 60 + 26);
    timer().toggle();
    openPane(DockWidget::pomodoro);
    EXPECT_EQ(view->height(), 372);
    EXPECT_EQ(text("remaining"), "12:34");
    EXPECT_EQ(text("sessions"), "0 sessions done today");
    // One step is five minutes, from 25 to 30. The paused phase takes the new length whole,
    // dropping the 746 seconds already done, and the setting is stored at once.
    click(stepperButton("focusStepper", "plus"));
    EXPECT_EQ(timer().focusMinutes(), 30);
    (void)QTest::qWaitFor([&] { return text("remaining") == "30:00"; }, 5000);
    EXPECT_EQ(text("remaining"), "30:00");
    EXPECT_EQ(fakes.defaults().integer("pomodoroFocus"), 30);

    // The steppers' ends.
    timer().setSessionsUntilLongBreak(2);
    EXPECT_FALSE(stepperButton("sessionsStepper", "minus")->isEnabled());
    timer().setSessionsUntilLongBreak(8);
    EXPECT_FALSE(stepperButton("sessionsStepper", "plus")->isEnabled());
    timer().setSessionsUntilLongBreak(4);

    click(find("start"));
    EXPECT_TRUE(timer().isRunning());
    click(find("skip"));
    EXPECT_FALSE(timer().isRunning());
    (void)QTest::qWaitFor([&] { return text("phase") == "Break" && text("remaining") == "5:00"; }, 5000);
    EXPECT_EQ(text("phase"), "Break");
    EXPECT_EQ(text("remaining"), "5:00");
    for (const auto& notice : fakes.notifications().posted)
        EXPECT_NE(notice.identifier, "pomodoro");
    EXPECT_TRUE(fakes.sounds().played.isEmpty());
    EXPECT_EQ(find("longBreakStepper")->property("title").toString(), "Long break");
    // A hand-edited length far outside the range is shown and stepped as it is, not wrapped.
    timer().setFocusMinutes(1'000'000'000'000'000);
    (void)QTest::qWaitFor([&] { return find("focusStepper")->property("value").toDouble() == 1e15; }, 5000);
    // 1e15 is far above a 32-bit integer yet below 2^53, so a double holds it exactly, and one
    // step of five down is exact too.
    EXPECT_EQ(find("focusStepper")->property("value").toDouble(), 1e15);
    click(stepperButton("focusStepper", "minus"));
    EXPECT_EQ(timer().focusMinutes(), 999'999'999'999'995);
    timer().setFocusMinutes(30);

    QTest::mouseMove(view->window(), QPoint(2, 360));
    snapshot("pomodoro-settings", 800);
    click(find("reset"));
    EXPECT_EQ(text("phase"), "Focus");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusPanesTest, WaterPaneChipsGoalAndSwitch)
{
    water().add(1);
    openPane(DockWidget::water);
    EXPECT_EQ(view->height(), 300);
    EXPECT_EQ(find("interval30")->property("isSelected").toBool(), true);
    click(find("interval45"));
    EXPECT_EQ(water().intervalMinutes(), 45);
    EXPECT_TRUE(find("interval45")->property("isSelected").toBool());
    EXPECT_FALSE(find("interval30")->property("isSelected").toBool());
    ASSERT_TRUE(fakes.notifications().pending("water"));
    // The pending reminder follows the new interval. Its delay is the full 45 minutes, as the fake
    // clock has not moved since the glass was added.
    EXPECT_EQ(fakes.notifications().pending("water")->delay, 45min);

    click(find("addGlass"));
    EXPECT_EQ(water().countToday(), 2);
    (void)QTest::qWaitFor([&] { return text("count") == "2"; }, 5000);
    EXPECT_EQ(text("count"), "2");

    // The goal runs from 4 to 16 in steps of one: at either end the button leading out of the
    // range is disabled, and plus at 4 gives 5.
    water().setGoal(16);
    EXPECT_FALSE(stepperButton("goalStepper", "plus")->isEnabled());
    water().setGoal(4);
    EXPECT_FALSE(stepperButton("goalStepper", "minus")->isEnabled());
    click(stepperButton("goalStepper", "plus"));
    EXPECT_EQ(water().goal(), 5);

    click(find("reminders"));
    EXPECT_FALSE(water().remindersOn());
    // Switching off withdraws the reminder already scheduled, so none comes later.
    EXPECT_FALSE(fakes.notifications().pending("water"));
    click(find("reminders"));
    EXPECT_TRUE(water().remindersOn());
    // The panels' own switch: the accent blue when on, a faint pill when off; never Qt's light one.
    const auto pill = [&] { return find("reminders")->property("indicator").value<QQuickItem*>()->property("color").value<QColor>(); };
    EXPECT_EQ(pill(), QColor("#0a64d6"));
    // Set through the model and not by a click, so this also shows that the switch follows the
    // model. The pill may take a moment to reach its faint colour, hence the wait.
    water().setRemindersOn(false);
    (void)QTest::qWaitFor([&] { return pill().alphaF() < 0.3; }, 5000);
    EXPECT_LT(pill().alphaF(), 0.3);
    water().setRemindersOn(true);
    QTest::mouseMove(view->window(), QPoint(2, 290));
    snapshot("water-settings", 800);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
