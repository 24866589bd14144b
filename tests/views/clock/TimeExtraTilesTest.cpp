/*
 * Loads the time tiles off screen, puts them at a chosen moment or in the bar's own context, and
 * compares the texts, colours and sizes they expose with values worked out by hand. Most checks go
 * through still(), which freezes the tile's timeline and sets "now" itself. Checks of stored keys,
 * clicks and previews go through widget(), which loads a tile by its kind with the shared
 * WidgetContext. Both keep the loaded root in one fixture member and delete the one before, so a
 * tile has to be examined before the next is loaded. Each test ends by asserting that the harness
 * collected no messages.
 */
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "time/DateText.h"
#include "shell/WidgetContext.h"
#include "extras/ExtraModels.h"
#include "dock/AppModel.h"
#include "time/UserLocale.h"

#include <PellandrineCore/time/MoonPhase.h>

#include <QtCore/QProcessEnvironment>
#include <QtCore/QScopeGuard>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvelle;
using namespace testing_support;

namespace {

// The caption the countdown writes for a date, in the test's locale and the system's zone.
struct DateTextForTest {
    // With the American locale set by the fixture, 1 January 2027 comes out as "Fri, Jan 1".
    static QString format(const QDateTime& date) { return DateText().format(date, QStringLiteral("EEEdMMM")); }
};

// Seconds since 2001-01-01 UTC, as "countdownDate" holds them.
double timeExtraTilesStoredDate(const QDateTime& moment)
{
    // Dividing the milliseconds as a double keeps fractions of a second, and a moment before 2001
    // gives a negative number.
    return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).msecsTo(moment)) / 1000;
}

// Without a zone argument QDateTime takes the figures as local time, so 18:00 here is 18:00 on the
// machine's clock whatever its zone.
QDateTime timeExtraTilesLocal(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Takes seconds since 1970, unlike timeExtraTilesStoredDate, which counts from 2001. Rounding to
// the nearest millisecond keeps a value just under a whole one from being cut down to the one
// before.
QDateTime timeExtraTilesFromSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), QTimeZone::utc()).toLocalTime();
}

class TimeExtraTilesTest : public testing::Test {
protected:
    // The American locale fixes month names, word order and the 12-hour clock, so expected texts
    // do not depend on the machine. Tests that need another locale set it themselves, and the
    // destructor puts the old one back.
    TimeExtraTilesTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The extras get the same fakes as the rest of the fixture. That is why a key written
        // through fakes.defaults() in a test reaches a tile loaded with this context.
        context.adoptExtras(std::make_unique<ExtraModels>(ExtraModels::Services{
            fakes.defaults(), fakes.clock(), fakes.scheduler(), fakes.wakeTimers(), fakes.sounds(),
            *fakes.platform.paths, fakes.log()}));
    }
    // The tile goes first, in the destructor's body, because the harness, context and fakes it was
    // loaded with are members and are destroyed only after the body ends.
    ~TimeExtraTilesTest() override
    {
        delete view;
        QLocale::setDefault(m_locale);
    }

    // Built apart: the moment drawn is set on the tile itself, which the bar's dispatch does not reach.
    // A tile held still at `now`: its timeline is paused (as in a hidden bar), so only the moment
    // the test sets is drawn.
    QQuickItem* still(const QString& type, const QDateTime& now, const QString& screenshot,
                      const QString& more = QString())
    {
        // Pointers returned by earlier calls of still() or widget() die here. When the load below
        // fails, view becomes null, so a later delete does nothing.
        delete view;
        // The two-argument arg() fills both places in one pass, so a percent sign inside the extra
        // properties is not taken for another placeholder.
        view = harness.load(QStringLiteral("Item { WidgetEnvironment.widgetsActive: false; %1 { objectName: \"tile\"; %2 } }")
                                .arg(type, more));
        if (!view)
            return nullptr;
        QQuickItem* tile = itemNamed(view, QStringLiteral("tile"));
        // The paused timeline's one tick has come once it reports itself inactive.
        QTest::qWait(20);
        // Set only after the wait above: a tick arriving later would replace the test's moment
        // with the clock's.
        tile->setProperty("now", now);
        // The outer Item has no size of its own, so it is given the tile's implicit size. The
        // picture then holds the tile and nothing around it.
        const QSize size(int(tile->implicitWidth()), int(tile->implicitHeight()));
        view->setSize(size);
        return harness.render(view, screenshot, size, QStringLiteral("#1c1c1e"), 80).isEmpty() ? nullptr : tile;
    }
    // Unlike still(), this leaves the timeline running and returns the loaded root itself. A bar
    // tile gets a fresh id so that it counts as a placed item, while a preview gets an empty one.
    QQuickItem* widget(const QString& kind, const QString& screenshot, bool isPreview = false)
    {
        delete view;
        view = harness.load("WidgetView", {{"widget", kind},
                                           {"context", QVariant::fromValue(&context)},
                                           {"isPreview", isPreview},
                                           {"itemID", isPreview ? QString() : QUuid::createUuid().toString()}});
        if (!view)
            return nullptr;
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        return harness.render(view, screenshot, size, QStringLiteral("#1c1c1e"), 80).isEmpty() ? nullptr : view;
    }
    // The placeholder makes an absent item fail the comparison with a readable value, and keeps it
    // distinct from an item whose text is empty.
    QString text(QQuickItem* in, const QString& name) const
    {
        QQuickItem* item = itemNamed(in, name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    // Called last, so it covers messages from all tiles the test has loaded. On failure they are
    // printed in full.
    void expectQuiet() const
    {
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    }

    // The order of these members matters: the fakes are built on the home, the model on the fakes'
    // platform and the context on the model. Destruction runs in reverse, so nothing outlives what
    // it refers to.
    TempHome home;
    FakePlatform fakes{home};
    const Platform& p = fakes.platform;
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    WidgetContext context{model};
    ViewHarness harness;
    // Owned by the fixture through plain new and delete. The items that tests hold are this root
    // or its descendants.
    QQuickItem* view = nullptr;

private:
    // Built before the constructor's body runs, so it holds the default locale from before the
    // test changed it.
    QLocale m_locale;
};

// The month counts today as a whole day: 10 of 31 is 32.3%, shown as 32%. Counting only the time
// elapsed by 10:00 would give 30%.
TEST_F(TimeExtraTilesTest, ProgressTilesOfTheMonthDayAndYear)
{
    QQuickItem* month = still("MonthProgressWidget", timeExtraTilesLocal(2026, 12, 10, 10, 0), "tile-month-progress-december");
    ASSERT_NE(month, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(month->implicitWidth(), 128);
    EXPECT_EQ(REQUIRED(itemNamed(month, "header"))->property("title").toString(), "December");
    EXPECT_EQ(text(month, "percent"), "32%");
    const QList<QQuickItem*> dots = itemsNamed(month, "dot");
    ASSERT_EQ(dots.size(), 31);
    // Three rows of 11, 11 and 9; mint before the 10th, white on it, faint after.
    EXPECT_EQ(dots[11]->y(), dots[0]->y() + 9);
    // The last dot stands in the third row, two steps of 9 below the first.
    EXPECT_EQ(dots[30]->y(), dots[0]->y() + 18);
    // Dots count from zero, so index 8 is the 9th, index 9 is today and index 10 is the 11th.
    EXPECT_EQ(dots[8]->property("color").value<QColor>(), QColor("#63e6e2"));
    EXPECT_EQ(dots[9]->property("color").value<QColor>(), QColor("white"));
    EXPECT_NEAR(dots[10]->property("color").value<QColor>().alphaF(), 0.16, 0.01);

    // A leap year gives February 29 dots, and 14 of 29 is 48.3%. With 28 days it would be 50%.
    month = still("MonthProgressWidget", timeExtraTilesLocal(2024, 2, 14, 10, 0), "tile-month-progress-leap-february");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(itemsNamed(month, "dot").size(), 29);
    EXPECT_EQ(text(month, "percent"), "48%");

    // 18 of 24 hours is exactly 0.75, so the ring's fraction can be compared without a tolerance.
    QQuickItem* day = still("PeriodProgressWidget", timeExtraTilesLocal(2026, 12, 10, 18, 0), "tile-day-progress-75",
                            "component: \"day\"");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->implicitWidth(), 64);
    EXPECT_EQ(text(day, "percent"), "Day 75%");
    EXPECT_DOUBLE_EQ(REQUIRED(itemNamed(day, "ring"))->property("fraction").toDouble(), 0.75);

    // By 2 July 182 of the 365 days have passed, and the hours up to 13:00 bring the year to its
    // middle.
    QQuickItem* year = still("PeriodProgressWidget", timeExtraTilesLocal(2026, 7, 2, 13, 0), "tile-year-progress-50",
                             "component: \"year\"");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->implicitWidth(), 112);
    EXPECT_EQ(REQUIRED(itemNamed(year, "header"))->property("title").toString(), "2026");
    EXPECT_EQ(text(year, "percent"), "50%");
    expectQuiet();
}

// The percentages take the form of the locale of numbers, and still fit their tiles.
TEST_F(TimeExtraTilesTest, ProgressTilesInEveryLocale)
{
    // The adopted locale is shared by the whole process and outlives the fixture. The guard drops
    // it even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { UserLocale::forget(); });
    // The word "Day" stays English because only the locale of numbers changes. The no-break space
    // before the German and French percent sign is written as an escape, since in a plain literal
    // it would look like an ordinary space.
    const struct {
        const char* locale;
        const char16_t* day;
        const char16_t* year;
    } locales[] = {
        {"en_US", u"Day 75%", u"50%"},
        {"de_DE", u"Day 75\u00A0%", u"50\u00A0%"},
        {"fr_FR", u"Day 75\u00A0%", u"50\u00A0%"},
        {"ja_JP", u"Day 75%", u"50%"},
    };
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        // Starts empty rather than from the process's own variables, so a locale set on the
        // machine cannot override LC_NUMERIC.
        QProcessEnvironment environment;
        environment.insert("LANG", "C.UTF-8");
        environment.insert("LC_NUMERIC", QString::fromLatin1(l.locale) + ".UTF-8");
        UserLocale::adopt(environment);
        QQuickItem* day = still("PeriodProgressWidget", timeExtraTilesLocal(2026, 12, 10, 18, 0),
                                QStringLiteral("tile-day-progress-%1").arg(l.locale), "component: \"day\"");
        ASSERT_NE(day, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(text(day, "percent"), QString::fromUtf16(l.day));
        EXPECT_LE(REQUIRED(itemNamed(day, "percent"))->width(), day->width());
        // This deletes the day tile, so its text and width had to be checked above.
        QQuickItem* year = still("PeriodProgressWidget", timeExtraTilesLocal(2026, 7, 2, 13, 0),
                                 QStringLiteral("tile-year-progress-%1").arg(l.locale), "component: \"year\"");
        ASSERT_NE(year, nullptr);
        EXPECT_EQ(text(year, "percent"), QString::fromUtf16(l.year));
    }
    expectQuiet();
}

TEST_F(TimeExtraTilesTest, WeekCountdownAndWeekend)
{
    // 1 January 2021 is a Friday in the week that began on Monday 28 December, so by ISO counting
    // it belongs to week 53 of 2020. The year in the help text differs from the calendar year.
    QQuickItem* week = still("WeekNumberWidget", timeExtraTilesLocal(2021, 1, 1, 12, 0), "tile-week-number-53");
    ASSERT_NE(week, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text(week, "week"), "53");
    EXPECT_EQ(week->property("figures").toMap().value("help").toString(),
              QString::fromUtf8("Week 53 of 2020 \u00b7 Dec 28 \u2013 Jan 3"));

    const QDateTime now = timeExtraTilesLocal(2026, 3, 11, 12, 0);
    // Only a count of days ahead is split into a figure and a unit; the other forms put the whole
    // phrase in the value and leave the unit empty. From noon, a target one hour back is still the
    // same date, so it reads "Today" rather than as past.
    const struct {
        const char* screenshot;
        QDateTime target;
        const char* value;
        const char* unit;
    } countdowns[] = {
        {"tile-countdown-days", now.addDays(10), "10", "days"},
        {"tile-countdown-hours", now.addSecs(3 * 3600 + 20 * 60), "In 3 h 20 min", ""},
        {"tile-countdown-today", now.addSecs(-3600), "Today", ""},
        {"tile-countdown-days-ago", now.addDays(-3), "3 days ago", ""},
    };
    for (const auto& c : countdowns) {
        // Fixed notation with three decimals is needed here: the default format keeps six digits
        // and would turn a value near 795000000 into an exponent form, moving the target by
        // minutes or more.
        QQuickItem* tile = still("CountdownWidget", now, c.screenshot,
                                 QStringLiteral("title: \"Launch\"; target: %1").arg(timeExtraTilesStoredDate(c.target), 0, 'f', 3));
        ASSERT_NE(tile, nullptr) << c.screenshot;
        const QVariantMap figures = tile->property("figures").toMap();
        EXPECT_EQ(figures.value("value").toString(), c.value) << c.screenshot;
        EXPECT_EQ(figures.value("unit").toString(), c.unit) << c.screenshot;
    }
    // A target of 0 means no date and falls back to the next New Year, 1 January 2027, a Friday.
    // The weekday tells this apart from 1 January 2001, which was a Monday.
    EXPECT_EQ(still("CountdownWidget", now, "tile-countdown-days", "target: 0")->property("figures").toMap().value("caption"),
              "Fri, Jan 1");

    // 13 March 2026 is a Friday, and three hours left at 14:00 puts the end of the workweek at
    // 17:00. The meter is then nearly full.
    QQuickItem* workweek = still("WeekendWidget", timeExtraTilesLocal(2026, 3, 13, 14, 0), "tile-weekend-workweek");
    ASSERT_NE(workweek, nullptr);
    EXPECT_EQ(workweek->implicitWidth(), 132);
    EXPECT_EQ(text(workweek, "left"), "3h 0m");
    EXPECT_GT(REQUIRED(itemNamed(workweek, "meter"))->property("fraction").toDouble(), 0.9);
    // On Saturday the tile changes its layout: the weekend text takes the place of the meter.
    QQuickItem* weekend = still("WeekendWidget", timeExtraTilesLocal(2026, 3, 14, 11, 0), "tile-weekend-weekend");
    ASSERT_NE(weekend, nullptr);
    EXPECT_TRUE(REQUIRED(itemNamed(weekend, "weekendText"))->isVisible());
    EXPECT_FALSE(REQUIRED(itemNamed(weekend, "meter"))->isVisible());
    expectQuiet();
}

TEST_F(TimeExtraTilesTest, MoonThroughItsPhases)
{
    // The new moon and the full moon that follows it are half a cycle apart, so the moment midway
    // between them serves as the first quarter. Both are seconds since 1970, the form
    // timeExtraTilesFromSeconds expects.
    const double newMoon = pellandrine::MoonPhase::phaseMoment(false, 300);
    const double fullMoon = pellandrine::MoonPhase::phaseMoment(true, 300.5);
    // Most moments are derived from phaseMoment. The last is a fixed calendar date, a few days
    // before the new moon of 19 March 2026, so it also ties the phases to real dates.
    const struct {
        const char* screenshot;
        QDateTime now;
        const char* name;
        const char* percent;
    } phases[] = {
        {"tile-moon-new", timeExtraTilesFromSeconds(newMoon), "New Moon", "0%"},
        {"tile-moon-waxing-crescent", timeExtraTilesFromSeconds(newMoon + 3 * 86400), "Waxing Crescent", "9%"},
        {"tile-moon-first-quarter", timeExtraTilesFromSeconds((newMoon + fullMoon) / 2), "First Quarter", "50%"},
        {"tile-moon-full", timeExtraTilesFromSeconds(fullMoon), "Full Moon", "100%"},
        {"tile-moon-0.886", QDateTime(QDate(2026, 3, 15), QTime(12, 0), QTimeZone::utc()).toLocalTime(),
         "Waning Crescent", "12%"},
    };
    for (const auto& c : phases) {
        QQuickItem* tile = still("MoonPhaseWidget", c.now, c.screenshot);
        ASSERT_NE(tile, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(tile->implicitWidth(), 150);
        EXPECT_EQ(text(tile, "name"), c.name) << c.screenshot;
        // The longest names fit the column whole, in the bundled font.
        EXPECT_FALSE(REQUIRED(itemNamed(tile, "name"))->property("truncated").toBool()) << c.screenshot;
        EXPECT_EQ(text(tile, "percent"), c.percent) << c.screenshot;
        // Only the prefix is checked, because the date after it differs from row to row and can
        // shift with the machine's zone.
        EXPECT_TRUE(text(tile, "nextFull").startsWith("Full ")) << c.screenshot;
    }
    expectQuiet();
}

TEST_F(TimeExtraTilesTest, BinaryAndFlipClocks)
{
    QQuickItem* binary = still("BinaryClockWidget", timeExtraTilesLocal(2026, 3, 15, 9, 5, 7), "tile-binary-clock-090507");
    ASSERT_NE(binary, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(binary->implicitWidth(), 112);
    EXPECT_EQ(text(binary, "time"), "09:05:07");
    const QList<QQuickItem*> dots = itemsNamed(binary, "dot");
    ASSERT_EQ(dots.size(), 20);
    QString lit;
    for (QQuickItem* dot : dots)
        lit += dot->property("color").value<QColor>() == QColor("#30d158") ? '1' : '0';
    // The dots run digit by digit, highest bit first, with only as many bits as each digit needs:
    // 2, 4, 3, 4, 3 and 4, which makes 20. So 09:05:07 reads 00 1001 000 0101 000 0111.
    EXPECT_EQ(lit, "00100100001010000111");

    for (const bool twelveHour : {true, false}) {
        // The default locale decides between the clocks: 15:00 is shown as 03:00 in the American
        // one and as 15:00 in the German one.
        QLocale::setDefault(twelveHour ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::German, QLocale::Germany));
        QQuickItem* flip = still("FlipClockWidget", timeExtraTilesLocal(2026, 3, 15, 15, 0),
                                 twelveHour ? "tile-flip-clock-12h" : "tile-flip-clock-24h");
        ASSERT_NE(flip, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(flip->implicitWidth(), 132);
        // "value" holds the digit a card is heading for, so it can be read while the cards still
        // turn.
        const QString shown = REQUIRED(itemNamed(flip, "hour0"))->property("value").toString()
            + REQUIRED(itemNamed(flip, "hour1"))->property("value").toString()
            + REQUIRED(itemNamed(flip, "minute0"))->property("value").toString()
            + REQUIRED(itemNamed(flip, "minute1"))->property("value").toString();
        EXPECT_EQ(shown, twelveHour ? "0300" : "1500");
        // The picture once the cards have turned from the first tick's time to this one.
        for (const char* name : {"hour0", "hour1", "minute0", "minute1"})
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !REQUIRED(itemNamed(flip, name))->property("isTurning").toBool(); }, 10000));
        // Takes the picture again under the name still() used, since that one may have caught the
        // cards in motion.
        harness.grab(twelveHour ? "tile-flip-clock-12h" : "tile-flip-clock-24h");
    }
    expectQuiet();
}

TEST_F(TimeExtraTilesTest, FlipCardsTurnOnlyWhenTheirDigitChanges)
{
    // The German locale gives a 24-hour clock.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The first show, at the time of the first tick, stands still.
    delete view;
    view = harness.loadTile("flipClock", &context);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* flip = view;
    // Captures the variable by reference, so once flip is pointed at the next tile the same lambda
    // looks up that tile's cards.
    const auto card = [&](const char* name) { return itemNamed(flip, name); };
    for (const char* name : {"hour0", "hour1", "minute0", "minute1"}) {
        EXPECT_FALSE(card(name)->property("isTurning").toBool()) << name;
        EXPECT_EQ(card(name)->property("previous").toString(), "") << name;
        EXPECT_EQ(card(name)->property("bottomAngle").toDouble(), 0) << name;
    }
    delete view;
    // still() deletes view before loading, so without this the tile would be deleted twice.
    view = nullptr;
    flip = still("FlipClockWidget", timeExtraTilesLocal(2026, 3, 15, 10, 59), "tile-flip-clock-rest");
    ASSERT_NE(flip, nullptr);
    // Loading took the cards from the first tick's time to 10:59; let them come to rest.
    for (const char* name : {"hour0", "hour1", "minute0", "minute1"})
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card(name)->property("isTurning").toBool(); }, 10000)) << name;
    // Depends on the time of the run: empty if the first tick already showed a 1 here and the card
    // never turned, otherwise the digit left by that turn. The test therefore compares it with
    // itself later instead of with a fixed digit.
    const QString hourTensBefore = card("hour0")->property("previous").toString();

    // 10:59 to 11:00: the hour units and both minute cards turn together, the hour tens stays.
    flip->setProperty("now", timeExtraTilesLocal(2026, 3, 15, 11, 0));
    // The turn starts within the property write itself, so these checks need no wait. They have to
    // come before the waits below, which let the animation run on.
    EXPECT_TRUE(card("hour1")->property("isTurning").toBool());
    EXPECT_TRUE(card("minute0")->property("isTurning").toBool());
    EXPECT_TRUE(card("minute1")->property("isTurning").toBool());
    EXPECT_FALSE(card("hour0")->property("isTurning").toBool());
    EXPECT_EQ(card("hour1")->property("previous").toString(), "0");
    EXPECT_EQ(card("hour1")->property("current").toString(), "1");
    // Mid-turn: the old top flap on its way down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card("hour1")->property("topAngle").toDouble() < -30; }, 10000));
    harness.grab("tile-flip-clock-mid-turn");
    for (const char* name : {"hour1", "minute0", "minute1"}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card(name)->property("isTurning").toBool(); }, 10000)) << name;
        // At rest the old top flap has folded to -90 degrees, edge on, the bottom flap lies flat
        // at 0, and "previous" has caught up with the shown value, ready for the next change.
        EXPECT_DOUBLE_EQ(card(name)->property("topAngle").toDouble(), -90) << name;
        EXPECT_NEAR(card(name)->property("bottomAngle").toDouble(), 0, 0.05) << name;
        EXPECT_EQ(card(name)->property("previous").toString(), card(name)->property("value").toString()) << name;
    }
    EXPECT_EQ(card("hour0")->property("previous").toString(), hourTensBefore);
    EXPECT_FALSE(card("hour0")->property("isTurning").toBool());
    expectQuiet();
}

TEST_F(TimeExtraTilesTest, MeetingPlannerForTwoCitiesAndNoOverlap)
{
    // Given in UTC, so the result does not depend on the machine's zone. In January Berlin is at
    // UTC+1 and New York at UTC-5, so 9:00 in New York is 15:00 in Berlin, where the overlap
    // begins; it ends at 17:00 Berlin time.
    const QDateTime january = QDateTime(QDate(2026, 1, 14), QTime(14, 30), QTimeZone::utc());
    QQuickItem* tile = still("MeetingPlannerWidget", january, "tile-meeting-planner-berlin-new-york",
                             "stored: \"Europe/Berlin,America/New_York\"");
    ASSERT_NE(tile, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(tile->implicitWidth(), 170);
    EXPECT_TRUE(
        REQUIRED(itemNamed(tile, "header"))->property("title").toString().endsWith(QString::fromUtf8(" \u00b7 NYC")));
    EXPECT_EQ(text(tile, "headline"), QString::fromUtf8("15:00\u201317:00"));
    const QList<QQuickItem*> hourSlots = itemsNamed(tile, "slot");
    ASSERT_EQ(hourSlots.size(), 24);
    for (int h = 0; h < 24; ++h) {
        // The slots stand for hours in the first zone, Berlin. The overlap from 15:00 to 17:00
        // fills slots 15 and 16, as the end hour is not included.
        EXPECT_EQ(hourSlots[h]->property("color").value<QColor>() == QColor("#40cbe0"), h == 15 || h == 16) << h;
        // 14:30 UTC is 15:30 in Berlin.
        EXPECT_EQ(hourSlots[h]->property("border").value<QObject*>()->property("width").toDouble(), h == 15 ? 1 : 0) << h;
    }
    // 24 slots share 146 less the 23 gaps between them, which makes 5.125 each.
    EXPECT_NEAR(hourSlots[0]->width(), (146.0 - 23) / 24, 1e-9);

    // Sydney is 11 hours ahead of London in January, so 9:00 in London is already 20:00 there.
    tile = still("MeetingPlannerWidget", january, "tile-meeting-planner-no-overlap",
                 "stored: \"Australia/Sydney,Europe/London\"");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(text(tile, "headline"), "No overlap");
    EXPECT_EQ(REQUIRED(itemNamed(tile, "header"))->property("title").toString(), QString::fromUtf8("SYD \u00b7 LDN"));
    expectQuiet();
}

TEST_F(TimeExtraTilesTest, BarTilesReadTheirKeysAndActions)
{
    int screenshots = 0;
    context.registerAction("screennotes.screenshot", [&](const QVariantList&) { ++screenshots; });
    QString opened;
    context.setOpenSettings([&](pellandrine::DockWidget widget, const QUuid&) { opened = widget.rawValue(); });

    QQuickItem* shot = widget("screenshot", "tile-screenshot");
    ASSERT_NE(shot, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(shot->implicitWidth(), 64);
    EXPECT_EQ(text(shot, "title"), "Shot");
    // The middle of a tile 64 wide and 56 high. The click runs the registered action and leaves
    // the settings closed.
    QTest::mouseClick(shot->window(), Qt::LeftButton, {}, QPoint(32, 28));
    EXPECT_EQ(screenshots, 1);
    EXPECT_EQ(opened, "");
    // In the gallery the tile only shows itself.
    shot = widget("screenshot", "tile-screenshot-preview", true);
    ASSERT_NE(shot, nullptr);
    QTest::mouseClick(shot->window(), Qt::LeftButton, {}, QPoint(32, 28));
    EXPECT_EQ(screenshots, 1);

    // The countdown follows its keys at once; a click opens its settings.
    fakes.defaults().setString("countdownTitle", "Launch");
    // The target lies 3 h 19 min 30 s ahead and is expected to read 20 minutes, so started minutes
    // count as whole. The half minute leaves time for loading before the text would change.
    fakes.defaults().setDouble("countdownDate",
                               timeExtraTilesStoredDate(QDateTime::currentDateTimeUtc().addSecs(3 * 3600 + 20 * 60 - 30)));
    QQuickItem* countdown = widget("countdown", "tile-countdown-bar");
    ASSERT_NE(countdown, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(REQUIRED(itemNamed(countdown, "header"))->property("title").toString(), "Launch");
    EXPECT_EQ(text(countdown, "value"), "In 3 h 20 min");
    const QDateTime nextNewYear = QDateTime(QDate(QDate::currentDate().year() + 1, 1, 1), QTime(0, 0));
    // Text that is no number, a negative number and one far beyond any date all fall back to the
    // next New Year. They are written while the same tile stays loaded, so this also shows that it
    // follows its key.
    for (const QVariant& bad : {QVariant(QStringLiteral("soon")), QVariant(-1.0), QVariant(1e300)}) {
        if (bad.typeId() == QMetaType::QString)
            fakes.defaults().setString("countdownDate", bad.toString());
        else
            fakes.defaults().setDouble("countdownDate", bad.toDouble());
        EXPECT_EQ(text(countdown, "caption"), DateTextForTest::format(nextNewYear)) << bad.toString().toStdString();
    }
    QTest::mouseClick(countdown->window(), Qt::LeftButton, {}, QPoint(64, 28));
    EXPECT_EQ(opened, "countdown");

    // The planner reads "meetingZones": unknown zones, blanks and too many are dealt with.
    const struct {
        const char* stored;
        const char* title;
    } zones[] = {
        {"Asia/Kolkata,Europe/London", "IND \u00b7 LDN"},
        {"Mars/Base,Asia/Tokyo,Europe/Madrid", "TYO \u00b7 MAD"},
        {"Asia/Tokyo,Europe/Paris,Europe/London,Asia/Dubai,Asia/Singapore,Asia/Kolkata,Europe/Berlin,"
         "America/Chicago,America/Denver,Pacific/Auckland", "TYO \u00b7 PAR \u00b7 LDN"},
    };
    QQuickItem* planner = widget("meetingPlanner", "tile-meeting-planner-bar");
    ASSERT_NE(planner, nullptr) << harness.messages().join('\n').toStdString();
    for (const auto& c : zones) {
        fakes.defaults().setString("meetingZones", c.stored);
        EXPECT_EQ(REQUIRED(itemNamed(planner, "header"))->property("title").toString(), QString::fromUtf8(c.title))
            << c.stored;
    }
    // Fewer than two known zones: the local zone and New York (or London from New York).
    for (const char* stored : {",,", "Mars/Base", " Europe/Paris, Asia/Tokyo", "Europe/Paris"}) {
        // Names are not trimmed: in the third value both zones have a leading blank, so neither is
        // known. A single known zone is not enough either.
        fakes.defaults().setString("meetingZones", stored);
        EXPECT_TRUE(REQUIRED(itemNamed(planner, "header"))->property("title").toString().startsWith("HERE")) << stored;
    }
    QTest::mouseClick(planner->window(), Qt::LeftButton, {}, QPoint(85, 28));
    EXPECT_EQ(opened, "meetingPlanner");
    expectQuiet();
}

// Each kind has to load both as a placed tile and as a preview, report itself drawn and keep the
// common height of 56. A new kind of time tile belongs in this list.
TEST_F(TimeExtraTilesTest, EveryTimeKindHasItsTileInTheBarAndTheGallery)
{
    for (const char* kind : {"monthProgress", "dayProgress", "yearProgress", "screenshot", "weekNumber", "countdown",
                             "weekend", "moonPhase", "flipClock", "binaryClock", "meetingPlanner"}) {
        for (const bool isPreview : {false, true}) {
            QQuickItem* tile = widget(kind, QStringLiteral("tile-kind-%1").arg(kind), isPreview);
            ASSERT_NE(tile, nullptr) << kind;
            EXPECT_TRUE(tile->property("isDrawn").toBool()) << kind;
            EXPECT_EQ(tile->implicitHeight(), 56) << kind;
        }
    }
    expectQuiet();
}

} // namespace
