#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/LiveTimeline.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "extras/ExtraModels.h"
#include "dock/AppModel.h"

#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

// The extras' models in a widget context. Each tile is shown through the bar's dispatch with its
// widgets paused: its timeline then stays on the date of its last tick, so a test places the
// models' dates relative to that tick and reads exactly what the tile shows for them. The
// models' waits run on the fake scheduler.
class WellbeingTilesTest : public testing::Test {
protected:
    WellbeingTilesTest()
    {
        fakes.clock().current = QDateTime::currentDateTime();
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        context->adoptExtras(std::make_unique<ExtraModels>(
            ExtraModels::Services{*p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log}));
        context->setOpenSettings([this](DockWidget widget, const QUuid&) { opened.append(widget.rawValue()); });
        extras().eyeBreak()->setIsEnabled([] { return true; });
        extras().standUp()->setIsEnabled([] { return true; });
        extras().eyeBreak()->restart();
        extras().standUp()->restart();
    }
    ~WellbeingTilesTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // The tile of `widget` through the dispatch, paused, in a window of its size.
    QQuickItem* showTile(const char* widget)
    {
        view = harness.load("WidgetView",
            {{"widget", widget}, {"context", QVariant::fromValue(context.get())},
                {"itemID", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
        if (!view)
            return nullptr;
        qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))
            ->setWidgetsActive(false);
        harness.render(view, QStringLiteral("extras-") + QString::fromLatin1(widget), QSizeF(view->implicitWidth(), view->implicitHeight()).toSize());
        return view;
    }
    [[nodiscard]] LiveTimeline* timeline() const { return view->findChild<LiveTimeline*>(); }
    [[nodiscard]] QDateTime tick() const { return timeline()->date(); }
    QQuickItem* find(const QString& name) const { return itemNamed(view, name); }
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const
    {
        // A window as small as the tile has no room for a hover text beside it: one that opened
        // over the tile while the pointer rested there is closed first, as it would take the click.
        for (QObject* help : view->findChildren<QObject*>("help")) {
            if (QObject* popup = toolTipPopup(help); popup && popup->property("opened").toBool())
                QMetaObject::invokeMethod(popup, "close");
        }
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (const QObject* help : view->findChildren<QObject*>("help")) {
                if (const QObject* popup = toolTipPopup(help); popup && popup->property("visible").toBool())
                    return false;
            }
            return true;
        }, 20000));
        QTest::mouseClick(view->window(), button, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void snapshot(const QString& name)
    {
        QCoreApplication::processEvents();
        EXPECT_FALSE(harness.grab(QStringLiteral("extras-") + name).isEmpty());
    }
    // The model's clock set so that its next interval ends `seconds` after the tile's tick.
    void dueIn(BreakReminder& reminder, double seconds)
    {
        fakes.clock().current = tick().addMSecs(qint64((seconds - double(reminder.intervalMinutes()) * 60) * 1000));
        reminder.restart();
    }
    // The hover texts of the tile, in the order they are declared.
    [[nodiscard]] QStringList helpTexts() const
    {
        QStringList texts;
        for (const QObject* help : view->findChildren<QObject*>("help"))
            texts.append(help->property("text").toString());
        return texts;
    }
    [[nodiscard]] double ringFraction(const QString& name) const { return find(name)->property("clamped").toDouble(); }
    ExtraModels& extras() { return *context->extras(); }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList opened;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(WellbeingTilesTest, TheRingKeepsItsStrokeInsideItsFrameAndClampsItsFraction)
{
    for (const double fraction : {0.0, 0.5, 1.5}) {
        std::unique_ptr<QQuickItem> frame(harness.load(QStringLiteral(
            "Item { width: 60; height: 60; TrimRing { objectName: \"ring\"; x: 11; y: 11; width: 38; height: 38;"
            " fraction: %1; color: \"#ff0000\"; lineWidth: 2.5 } }").arg(fraction)));
        ASSERT_NE(frame, nullptr) << harness.messages().join('\n').toStdString();
        const QString path = harness.render(frame.get(), QStringLiteral("extras-ring-%1").arg(fraction), QSize(60, 60));
        QQuickItem* ring = itemNamed(frame.get(), "ring");
        EXPECT_DOUBLE_EQ(ring->property("radius").toDouble(), 19 - 1.25) << fraction;
        EXPECT_DOUBLE_EQ(ring->property("clamped").toDouble(), std::min(fraction, 1.0));
        EXPECT_EQ(REQUIRED(itemNamed(frame.get(), "progress"))->isVisible(), fraction > 0) << "no dot for an empty arc";

        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        const auto redness = [&](int x, int y) { return qRed(image.pixel(x, y)) - qGreen(image.pixel(x, y)); };
        // The stroke's outer edge on the frame's edge: inside it at the top, nothing just outside.
        // The top of the circle is the arc's start, so it is drawn at full strength once the arc
        // has any length, and at the track's 20 % otherwise.
        EXPECT_GT(redness(30, 11), fraction > 0 ? 150 : 15) << fraction;
        EXPECT_LT(redness(30, 9), 8) << fraction;
        // Half the ring: its right side is the arc, its left the faint track.
        if (fraction == 0.5) {
            EXPECT_GT(redness(48, 30), 150);
            EXPECT_LT(redness(12, 30), 100);
            EXPECT_GT(redness(12, 30), 15);
        }
    }
}

TEST_F(WellbeingTilesTest, BreathingGuidesFourRoundsAndStopsByItselfOrByAClick)
{
    ASSERT_NE(showTile("breathing"), nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* breathing = find("circle")->parentItem();
    while (breathing && breathing->metaObject()->indexOfProperty("startedAt") < 0)
        breathing = breathing->parentItem();
    ASSERT_NE(breathing, nullptr);
    EXPECT_EQ(view->width(), 160);
    EXPECT_EQ(text("title"), "Box breathing");
    EXPECT_EQ(text("hint"), "Click for 1 minute");
    EXPECT_EQ(find("circle")->scale(), 0.7);
    EXPECT_EQ(timeline()->interval(), 60);
    snapshot("breathing-idle");

    click(view);
    EXPECT_EQ(timeline()->interval(), 1);
    EXPECT_EQ(text("phase"), "Breathe in");
    EXPECT_EQ(text("secondsLeft"), "4");
    EXPECT_EQ(text("round"), "Round 1 of 4");
    EXPECT_EQ(find("circle")->scale(), 0.92);

    // Each phase, started that many seconds before the tick.
    struct Case {
        double elapsed;
        const char* phase;
        const char* secondsLeft;
        const char* round;
        double scale;
        const char* name;
    };
    const Case cases[] = {
        {4.3, "Hold", "4", "Round 1 of 4", 0.92, "breathing-hold"},
        {9.3, "Breathe out", "3", "Round 1 of 4", 0.45, "breathing-out"},
        {12.3, "Hold", "4", "Round 1 of 4", 0.45, "breathing-hold-out"},
        {16.3, "Breathe in", "4", "Round 2 of 4", 0.92, "breathing-in"},
        {63.3, "Hold", "1", "Round 4 of 4", 0.45, "breathing-round-4"},
    };
    for (const Case& c : cases) {
        breathing->setProperty("startedAt", QVariant());
        breathing->setProperty("startedAt", QDateTime::currentDateTime().addMSecs(qint64(-c.elapsed * 1000)));
        EXPECT_EQ(text("phase"), c.phase) << c.elapsed;
        EXPECT_EQ(text("secondsLeft"), c.secondsLeft) << c.elapsed;
        EXPECT_EQ(text("round"), c.round) << c.elapsed;
        EXPECT_EQ(find("circle")->scale(), c.scale) << c.elapsed;
        EXPECT_NEAR(ringFraction("ring"), c.elapsed / 64, 0.02) << c.elapsed;
        snapshot(QString::fromLatin1(c.name));
    }

    // Live again: the tick after the 64th second ends the exercise.
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("title") == "Box breathing" && find("idle")->opacity() == 1; }, 20000));
    EXPECT_EQ(ringFraction("ring"), 0);
    EXPECT_EQ(timeline()->interval(), 60);
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(false);

    // The clock set back ten minutes mid-exercise: no negative phase, the exercise resumes from where
    // it was, and a click still stops it.
    breathing->setProperty("startedAt", QDateTime::currentDateTime().addMSecs(-20'300));
    QCoreApplication::processEvents();
    EXPECT_EQ(text("phase"), "Hold");
    EXPECT_EQ(text("round"), "Round 2 of 4");
    breathing->setProperty("startedAt", breathing->property("startedAt").toDateTime().addSecs(600));
    QCoreApplication::processEvents();
    EXPECT_EQ(text("phase"), "Hold");
    EXPECT_EQ(text("secondsLeft"), "4");
    EXPECT_EQ(text("round"), "Round 2 of 4");
    EXPECT_LE(breathing->property("startedAt").toDateTime(), QDateTime::currentDateTime());
    EXPECT_EQ(helpTexts(), QStringList{"Click to stop"});
    click(view);
    EXPECT_TRUE(breathing->property("isIdle").toBool());
    EXPECT_EQ(helpTexts(), QStringList{"Breathe in, hold, breathe out and hold, 4 seconds each"});
}

TEST_F(WellbeingTilesTest, EyeBreakCountsDownTakesTheBreakAndPauses)
{
    BreakReminder& reminder = *extras().eyeBreak();
    ASSERT_NE(showTile("eyeBreak"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 150);
    EXPECT_EQ(timeline()->interval(), 1);

    dueIn(reminder, 1199.6);
    EXPECT_EQ(text("remaining"), "20:00");
    EXPECT_EQ(text("caption"), "until an eye break");
    EXPECT_EQ(text("count"), "0 today");
    EXPECT_NEAR(ringFraction("ring"), 0, 0.001);
    snapshot("eyebreak-20-00");

    dueIn(reminder, 9.4);
    EXPECT_EQ(text("remaining"), "0:09");
    EXPECT_NEAR(ringFraction("ring"), 1 - 9.4 / 1200, 1e-6);
    snapshot("eyebreak-0-09");

    // Due but not yet started: 0:00 and a full ring.
    dueIn(reminder, -3);
    EXPECT_EQ(text("remaining"), "0:00");
    EXPECT_EQ(ringFraction("ring"), 1);

    // The menu pauses; a paused tile still takes a break on a click.
    QObject* item = view->findChild<QObject*>("pauseItem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("text").toString(), "Pause Eye Breaks");
    QMetaObject::invokeMethod(item, "triggered");
    EXPECT_FALSE(reminder.isOn());
    EXPECT_EQ(item->property("text").toString(), "Resume Eye Breaks");
    EXPECT_EQ(text("remaining"), "Paused");
    EXPECT_EQ(text("caption"), "Right-click to resume");
    EXPECT_EQ(find("symbol")->property("name").toString(), "eye.slash.fill");
    EXPECT_EQ(ringFraction("ring"), 0);
    EXPECT_EQ(helpTexts(),
        QStringList{"Every 20 minutes, look 20 feet away for 20 seconds. Click to take the break now."});
    snapshot("eyebreak-paused");

    fakes.clock().current = QDateTime::currentDateTime();
    click(view);
    ASSERT_TRUE(reminder.breakEnds().has_value());
    EXPECT_EQ(timeline()->interval(), 0.5);
    EXPECT_EQ(text("breakSeconds"), "20");
    EXPECT_EQ(text("lookAway"), "Look away");
    EXPECT_EQ(text("distance"), "20 feet away");
    EXPECT_NEAR(ringFraction("breakRing"), 1, 0.05);
    EXPECT_EQ(helpTexts(), QStringList{"Click to end the break"});
    snapshot("eyebreak-break");

    // A click ends it at once, uncounted.
    click(view);
    EXPECT_FALSE(reminder.breakEnds().has_value());
    EXPECT_EQ(reminder.countToday(), 0);
    EXPECT_EQ(text("count"), "0 today");

    // A break in its last second shows 1; one that runs out is counted.
    QMetaObject::invokeMethod(item, "triggered");
    fakes.clock().current = QDateTime::currentDateTime().addMSecs(-19'500);
    reminder.takeBreak();
    EXPECT_EQ(text("breakSeconds"), "1");
    // The model's wait counts from its own clock, twenty seconds back.
    fakes.scheduler().advance(20s);
    EXPECT_FALSE(reminder.breakEnds().has_value());
    EXPECT_EQ(text("count"), "1 today");
    EXPECT_TRUE(opened.isEmpty()) << "the eye break opens no settings";
}

TEST_F(WellbeingTilesTest, StandUpShowsMinutesNowAndOffAndCountsAStandUp)
{
    BreakReminder& reminder = *extras().standUp();
    ASSERT_NE(showTile("standUp"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 140);
    EXPECT_EQ(timeline()->interval(), 30);

    const std::pair<double, const char*> minutes[] = {{61, "2 min"}, {60, "1 min"}, {0, "0 min"}};
    for (const auto& [seconds, status] : minutes) {
        dueIn(reminder, seconds);
        EXPECT_EQ(text("status"), status) << seconds;
    }
    dueIn(reminder, 61);
    EXPECT_EQ(text("count"), "0");
    snapshot("standup-2-min");

    // Due: "Now" in orange. The model waits a whole interval from its own clock.
    fakes.scheduler().advance(45min);
    ASSERT_TRUE(reminder.isDue());
    EXPECT_EQ(text("status"), "Now");
    EXPECT_EQ(find("status")->property("color").value<QColor>(), QColor("#ff9f0a"));
    snapshot("standup-now");

    // The button counts, clears the due state and opens no settings; the rest of the tile opens them.
    click(find("stoodUp"));
    EXPECT_EQ(reminder.countToday(), 1);
    EXPECT_FALSE(reminder.isDue());
    EXPECT_EQ(text("count"), "1");
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, view->mapToScene(QPointF(20, 40)).toPoint());
    EXPECT_EQ(opened, QStringList{"standUp"});

    reminder.setIsOn(false);
    EXPECT_EQ(text("status"), "Off");
    EXPECT_EQ(find("status")->property("color").value<QColor>(), QColor("white"));
    click(find("stoodUp"));
    EXPECT_EQ(reminder.countToday(), 2);
    snapshot("standup-off");
}

TEST_F(WellbeingTilesTest, QuickTimerStartsFromAPresetCountsDownAndCancelsSilently)
{
    QuickTimer& timer = *extras().timer();
    ASSERT_NE(showTile("timer"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 164);
    EXPECT_EQ(timeline()->interval(), 60);
    EXPECT_EQ(find("header")->property("title").toString(), "Timer");
    for (const int preset : {1, 5, 10, 15}) {
        QQuickItem* button = find(QStringLiteral("preset%1").arg(preset));
        ASSERT_NE(button, nullptr) << preset;
        EXPECT_EQ(button->size(), QSizeF(32, 28));
    }
    for (const int preset : {1, 5, 10, 15}) {
        EXPECT_EQ(REQUIRED(find(QStringLiteral("preset%1").arg(preset))->findChild<QObject*>("help"))
                      ->property("text")
                      .toString(),
            QStringLiteral("Start a %1-minute timer").arg(preset));
    }
    EXPECT_EQ(REQUIRED(find("cancel")->findChild<QObject*>("help"))->property("text").toString(), "Cancel the timer");
    snapshot("timer-presets");

    // Two clicks on a preset within a second: one countdown of that length.
    fakes.clock().current = QDateTime::currentDateTime();
    click(find("preset1"));
    click(find("preset1"));
    ASSERT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.duration(), 60);
    EXPECT_EQ(timeline()->interval(), 1);
    EXPECT_EQ(find("runningHeader")->property("title").toString(), "Timer · 1 min");
    EXPECT_EQ(text("remaining"), "1:00");
    EXPECT_NEAR(ringFraction("cancelRing"), 1, 0.02);

    // Cancelled: back to the presets, titled "Timer", without a sound.
    click(find("cancel"));
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(find("header")->property("title").toString(), "Timer");
    EXPECT_TRUE(fakes.sounds().played.isEmpty());

    fakes.clock().current = QDateTime::currentDateTime().addMSecs(-1500);
    click(find("preset5"));
    EXPECT_EQ(find("runningHeader")->property("title").toString(), "Timer · 5 min");
    EXPECT_EQ(text("remaining"), "4:59");
    snapshot("timer-running");

    // Its end: "Time's up" with the bell for eight seconds, over the presets.
    fakes.scheduler().advance(300s);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(find("header")->property("title").toString(), "Time's up");
    EXPECT_EQ(find("header")->property("symbol").toString(), "bell.fill");
    EXPECT_EQ(fakes.sounds().played.size(), 1);
    snapshot("timer-times-up");
    fakes.scheduler().advance(8s);
    EXPECT_EQ(find("header")->property("title").toString(), "Timer");
    EXPECT_EQ(find("header")->property("symbol").toString(), "deskclock.fill");
}

TEST_F(WellbeingTilesTest, EveryTimelineStandsStillWhileTheWidgetsAreNotLive)
{
    for (const char* widget : {"breathing", "eyeBreak", "standUp", "timer"}) {
        std::unique_ptr<QQuickItem> tile(harness.load("WidgetView",
            {{"widget", widget}, {"context", QVariant::fromValue(context.get())}}));
        ASSERT_NE(tile, nullptr) << widget << harness.messages().join('\n').toStdString();
        EXPECT_TRUE(tile->property("isDrawn").toBool()) << widget;
        const QList<LiveTimeline*> lines = tile->findChildren<LiveTimeline*>();
        ASSERT_FALSE(lines.isEmpty()) << widget;
        qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(tile.get()))
            ->setWidgetsActive(false);
        for (LiveTimeline* line : lines)
            EXPECT_FALSE(line->isActive()) << widget;
    }
}

} // namespace
