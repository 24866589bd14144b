#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "clock/DateText.h"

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

class TimeTilesTest : public testing::Test {
protected:
    TimeTilesTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~TimeTilesTest() override { QLocale::setDefault(m_locale); }

    ViewHarness harness;

private:
    QLocale m_locale;
};

TEST_F(TimeTilesTest, TheClockTileShowsWeekdayTimeAndDate)
{
    QQuickItem* view = harness.load("ClockWidget");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "tile-clock", QSize(104, 56)).isEmpty());
    EXPECT_EQ(view->implicitWidth(), 104);
    const QDateTime now = QDateTime::currentDateTime();
    const DateText dates;
    EXPECT_EQ(textOfChild(view, "weekday"), dates.format(now, "EEEE").toUpper());
    EXPECT_EQ(textOfChild(view, "monthDay"), dates.format(now, "MMMMd"));
    // US English writes the day period; the hour cycle is the locale's.
    EXPECT_TRUE(textOfChild(view, "time").endsWith("AM") || textOfChild(view, "time").endsWith("PM")) << textOfChild(view, "time").toStdString();

    QQuickItem* date = harness.load("DateWidget");
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(harness.render(date, "tile-date", QSize(56, 56)).isEmpty());
    EXPECT_EQ(textOfChild(date, "weekday"), dates.format(now, "EEE").toUpper());
    EXPECT_EQ(textOfChild(date, "day"), QString::number(now.date().day()));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TimeTilesTest, TheAnalogHandsOfOneTickAgree)
{
    QQuickItem* view = harness.load("AnalogClockWidget");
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
    QTest::qWait(20);
    EXPECT_EQ(cells(row)[3]->property("progress").toDouble(), 1);
    EXPECT_EQ(cells(row)[3]->property("shown").toString(), "5");
    delete paused;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TimeTilesTest, NothingMovesWhileTheTilesAreNotLive)
{
    QQuickItem* live = harness.load("AnalogClockWidget");
    QQuickItem* paused = harness.load("Item { WidgetEnvironment.widgetsActive: false; AnalogClockWidget { } }");
    ASSERT_NE(live, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(paused, nullptr) << harness.messages().join('\n').toStdString();
    const double liveBefore = angle(live, "secondHand");
    const double pausedBefore = angle(paused, "secondHand");
    QTest::qWait(2100);
    EXPECT_NE(angle(live, "secondHand"), liveBefore);
    EXPECT_EQ(angle(paused, "secondHand"), pausedBefore);
    delete live;
    delete paused;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
