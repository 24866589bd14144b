#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "time/DateText.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "dock/AppModel.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace quorvelle;
using namespace testing_support;

namespace {


double angle(QQuickItem* view, const char* hand)
{
    auto* item = view->findChild<QQuickItem*>(QString::fromLatin1(hand));
    return item ? item->property("angle").toDouble() : std::nan("");
}

// The time tiles as the bar makes them, through its widget view, over a context of fakes.
class TimeTilesTest : public testing::Test {
protected:
    TimeTilesTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
    }
    ~TimeTilesTest() override { QLocale::setDefault(m_locale); }

    QQuickItem* tile(const char* widget) { return harness.loadTile(QString::fromLatin1(widget), context.get()); }
    static void pause(QQuickItem* view)
    {
        qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))
            ->setWidgetsActive(false);
    }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;

    ViewHarness harness;

private:
    QLocale m_locale;
};

TEST_F(TimeTilesTest, TheClockTileShowsWeekdayTimeAndDate)
{
    QQuickItem* view = tile("clock");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "tile-clock", QSize(104, 56)).isEmpty());
    EXPECT_EQ(view->implicitWidth(), 104);
    const QDateTime now = QDateTime::currentDateTime();
    const DateText dates;
    EXPECT_EQ(textOfChild(view, "weekday"), dates.format(now, "EEEE").toUpper());
    EXPECT_EQ(textOfChild(view, "monthDay"), dates.format(now, "MMMMd"));
    // US English writes the day period; the hour cycle is the locale's.
    EXPECT_TRUE(textOfChild(view, "time").endsWith("AM") || textOfChild(view, "time").endsWith("PM")) << textOfChild(view, "time").toStdString();

    QQuickItem* date = tile("date");
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(harness.render(date, "tile-date", QSize(56, 56)).isEmpty());
    EXPECT_EQ(textOfChild(date, "weekday"), dates.format(now, "EEE").toUpper());
    EXPECT_EQ(textOfChild(date, "day"), QString::number(now.date().day()));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TimeTilesTest, TheAnalogHandsOfOneTickAgree)
{
    QQuickItem* view = tile("analogClock");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "tile-analog-clock", QSize(56, 56)).isEmpty());
    const double second = angle(view, "secondHand");
    const double minute = angle(view, "minuteHand");
    const double hour = angle(view, "hourHand");
    // Whole seconds; the minute hand a tenth of a degree on per second, the hour hand 1/120.
    EXPECT_DOUBLE_EQ(second, std::round(second / 6) * 6);
    EXPECT_NEAR(std::fmod(minute, 6) * 60, second, 1e-6);
    EXPECT_NEAR(std::fmod(hour, 30) * 12, minute, 1e-6);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TimeTilesTest, OnlyTheChangedDigitsRollAndOnlyWhileLive)
{
    // Built apart: the rolling digits are the toolkit's, shared by several tiles and panels.
    QQuickItem* live = harness.load("RollingText { text: \"7:04 PM\" }");
    ASSERT_NE(live, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(live, "rolling-text", QSize(80, 30)).isEmpty());
    const auto cells = [](QQuickItem* row) {
        QList<QQuickItem*> found;
        for (QQuickItem* child : row->childItems())
            if (child->objectName() == "cell")
                found.append(child);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        return found;
    };
    ASSERT_EQ(cells(live).size(), 7);
    live->setProperty("text", "7:05 PM");
    // Part way into the roll: the changed digit moves, the one before it does not.
    QTest::qWait(60);
    EXPECT_LT(cells(live)[3]->property("progress").toDouble(), 1);
    EXPECT_EQ(cells(live)[2]->property("progress").toDouble(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells(live)[3]->property("progress").toDouble() == 1; }, 2000));
    EXPECT_EQ(cells(live)[3]->property("shown").toString(), "5");

    // Under a closed gate, as in a widget view while the bar is hidden, a change stands at once.
    QQuickItem* paused = harness.load(
        "Item { RollingText { id: text; text: \"7:04\" } AnimationGate { target: text; active: false } }");
    ASSERT_NE(paused, nullptr);
    QQuickItem* row = paused->childItems().first();
    QTest::qWait(20); // the gate closes once the text is complete
    row->setProperty("text", "7:05");
    // Time for a roll that the closed gate must not start.
    QTest::qWait(20);
    EXPECT_EQ(cells(row)[3]->property("progress").toDouble(), 1);
    EXPECT_EQ(cells(row)[3]->property("shown").toString(), "5");
    delete paused;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TimeTilesTest, NothingMovesWhileTheTilesAreNotLive)
{
    QQuickItem* live = tile("analogClock");
    QQuickItem* paused = tile("analogClock");
    ASSERT_NE(live, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(paused, nullptr) << harness.messages().join('\n').toStdString();
    pause(paused);
    const double liveBefore = angle(live, "secondHand");
    const double pausedBefore = angle(paused, "secondHand");
    // Two ticks of the second hand: the live one moves, the paused one must not.
    QTest::qWait(2100);
    EXPECT_NE(angle(live, "secondHand"), liveBefore);
    EXPECT_EQ(angle(paused, "secondHand"), pausedBefore);
    delete live;
    delete paused;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
